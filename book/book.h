// Opening book: games of the engine read from kesbook.pgn, replayed into
// move words, pruned as the game goes on.
#pragma once

#include "movegen/movegen.h"

constexpr int bookRows = 1024;
constexpr int bookPlies = 32;  // at most 31 stored, then a 0
extern Move bookLines[bookRows][bookPlies];
extern int bookLineSide[bookRows];  // 0 White line, 1 Black line, 2 dead or not ours
extern int bookCount[2];

extern const char *bookFileName;  // "kesbook.pgn"

void loadBook();
Move chooseBookMove(int side);  // stores the move in principalLine[0][0] too
void pruneBook(Move played);
