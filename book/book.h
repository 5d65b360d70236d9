// Opening book: games of the engine read from kesbook.pgn, replayed into
// move words, pruned as the game goes on.
#pragma once

#include <cstddef>

#include "movegen/movegen.h"

constexpr int bookRows = 1024;
constexpr int bookPlies = 32;  // at most 31 stored, then a 0
extern Move bookLines[bookRows][bookPlies];
extern int bookLineSide[bookRows];  // 0 White line, 1 Black line, deadBookLine: dead or not ours
constexpr int deadBookLine = 2;
extern int bookCount[2];

extern const char *bookFileName;  // "kesbook.pgn"
// The book of an installed engine, read when bookFileName cannot be opened;
// null for none (the front end sets it at start-up).
extern const char *installedBookFile;
extern int bookActive;  // a live line may still be followed in this game

// Plays one move of a book line as a game move: the text, the side whose
// move it is, and where the move word goes (0 when the text was refused).
// Returns the game's result code, or a negative value when refused.
using BookMovePlayer = int (*)(char *text, int side, Move *slot);

// Reads the book and leaves the start position set up. Every line is
// replayed from the start position through the player, so that a line is
// read exactly as the same moves would be read in a game, and ends at the
// first move the player refuses.
void loadBook(BookMovePlayer player);

// What loadBook leaves behind from one particular book file, worked out when
// the engine is built (tools/bookImage.cpp): the file's bytes, the tables,
// and the traces that replaying its lines leaves in the game state. Only a
// file whose replay refuses no move and ends no game has one; bytes is null
// otherwise.
struct BookImage {
  const char *bytes;
  std::size_t size;
  int rows;                   // move lines read
  const uint8_t *rowLengths;  // entries each row's replay wrote, its closing 0 included
  const Move *entries;        // those entries, row after row
  const uint8_t *lineSides;   // bookLineSide, all bookRows of them
  int counts[2];
  int plies;     // moves the replay played
  int keyCount;  // keyHistory[0, keyCount) as the replay leaves it
  const uint64_t *keys;
  int listedCount;  // moveLists[0] as the replay's last generation left it
  const Move *listed;
};
// When the file loadBook would read holds exactly the image's bytes, sets
// up what loadBook would and returns true; otherwise changes nothing.
bool loadBookImage(const BookImage &image);

Move chooseBookMove(int side);  // 0 when no live line of side has a move here
void pruneBook(Move played);
