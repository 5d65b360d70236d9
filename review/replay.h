// A game's main line played on the engine's board: the check that every
// move is legal, the moves in the coordinates a UCI engine reads, and an
// engine's lines written back as SAN. It sets up positions on the calling
// thread's board and sets chess960, which every thread shares: one thread
// replays.
#pragma once

#include <string>
#include <vector>

#include "review/pgn.h"

struct ReplayedGame {
  std::string fen;  // the set-up position, "" for the standard one
  bool chess960 = false;
  std::vector<std::string> uciMoves;
  bool finalCheckmate = false;  // the side to move after the last move is mated
  bool finalStalemate = false;
};

// false with the reason, naming the move (its number and text) where the
// main line has one that is not legal.
bool replayGame(const PgnGame &game, ReplayedGame &replayed, std::string &error);

// lines[i], an engine's line in coordinates from the position before the
// game's i-th move (the final position after the last), as SAN; a line ends
// before its first move that is not legal there.
std::vector<std::vector<std::string>> sanLines(const ReplayedGame &replayed,
                                               const std::vector<std::vector<std::string>> &lines);
