// Helpers shared by the tests of every layer: square names, the tables,
// position set-up and move text (the snapshot of the position globals is in
// positionSnapshot.h, which the fuzz targets use without GoogleTest).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "board/board.h"
#include "movegen/movegen.h"
#include "tests/positionSnapshot.h"

inline int sq(const char *name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

inline Bitboard squares(std::initializer_list<const char *> names) {
  Bitboard set = 0;
  for (const char *n : names) set |= 1ull << sq(n);
  return set;
}

struct TablesReady {
  TablesReady() { initBoardTables(); }
};

// Fails the calling test when the text is refused. Castling rights are
// read by the standard rule, and by the Chess960 rule in the second form,
// which leaves chess960 set (castling text is then king takes own rook).
inline ::testing::AssertionResult setPosition(const char *fen, bool byChess960Rule = false) {
  initBoardTables();
  chess960 = byChess960Rule;
  if (setupFen(fen)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "refused: " << fen;
}
inline ::testing::AssertionResult setChess960Position(const char *fen) { return setPosition(fen, true); }

// Coordinate notation, as the engine prints it.
inline std::string moveText(Move m) {
  char text[6];
  formatMove(m, text);
  return text;
}

// The legal move of the side to move that the text names (coordinates or
// SAN), or 0; nothing is played.
inline Move legalMove(const std::string &text) {
  char buffer[lineBufferSize] = {};
  text.copy(buffer, lineBufferSize - 1);
  Move move = 0;
  matchMoveText(buffer, sideToMove, move);
  return move;
}

// The same for a move the calling test names as legal: a failure of that
// test when there is none.
inline Move requireLegalMove(const std::string &text) {
  Move move = legalMove(text);
  if (!move) ADD_FAILURE() << "no legal move " << text;
  return move;
}

// Plays the texts' moves from the current position, each for the side to
// move; false at the first that names no legal move.
inline bool playMoveTexts(const std::vector<std::string> &texts) {
  for (const std::string &text : texts) {
    Move move = legalMove(text);
    if (!move) return false;
    makeMove(move, sideToMove);
    sideToMove ^= 1;
  }
  return true;
}
