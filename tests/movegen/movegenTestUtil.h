// Shared by the move generation tests: position setup, move text, the
// perft walk and a snapshot of every position global.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "movegen/movegen.h"
#include "protocol/protocol.h"
#include "tests/board/boardTestUtil.h"
#include "tests/positionSnapshot.h"


// Fails the calling test when the text is refused.
inline ::testing::AssertionResult setPosition(const char *fen) {
  initBoardTables();
  if (setupFen(fen)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "refused: " << fen;
}

inline std::string moveText(Move m) {
  static const char promotionLetters[] = "  n  brq";
  std::string s;
  s += static_cast<char>('a' + (moveFrom(m) & 7));
  s += static_cast<char>('1' + (moveFrom(m) >> 3));
  s += static_cast<char>('a' + (moveTo(m) & 7));
  s += static_cast<char>('1' + (moveTo(m) >> 3));
  if (movePromotion(m)) s += promotionLetters[movePromotion(m)];
  return s;
}

inline std::string listText(int ply) {
  std::string s;
  for (int i = 0; i < moveCount[ply]; ++i) {
    if (i) s += ' ';
    s += moveText(moveLists[ply][i]);
  }
  return s;
}

inline bool listContains(int ply, Move m) {
  for (int i = 0; i < moveCount[ply]; ++i)
    if (moveLists[ply][i] == m) return true;
  return false;
}

using Generator = int (*)(Bitboard, int, int);

inline int generateFor(Generator generator, int side, int ply) {
  return generator(checkersOf(kingSquare[side], side), side, ply);
}

struct SavedWords {
  uint32_t flags = stateFlags, counters = moveCounters;
  int32_t material = materialScore;
  void restore() const {
    stateFlags = flags;
    moveCounters = counters;
    materialScore = material;
  }
};

// Leaves of the legal-move tree, with the unmake the search uses.
inline uint64_t perft(int side, int depth, int ply) {
  if (depth == 0) return 1;
  generateFor(generateMoves, side, ply);
  if (depth == 1) return static_cast<uint64_t>(moveCount[ply]);
  SavedWords saved;
  uint64_t leaves = 0;
  for (int i = 0; i < moveCount[ply]; ++i) {
    Move m = moveLists[ply][i];
    makeMove(m, side);
    leaves += perft(side ^ 1, depth - 1, ply + 1);
    makeMove(m, side);
    saved.restore();
  }
  return leaves;
}

// Calls visit(side, ply) at every node of the tree below the current
// position down to depth plies, the current node included.
template <typename Visit>
void walkTree(int side, int depth, int ply, Visit &&visit) {
  visit(side, ply);
  if (depth == 0) return;
  generateFor(generateMoves, side, ply);
  SavedWords saved;
  for (int i = 0; i < moveCount[ply]; ++i) {
    Move m = moveLists[ply][i];
    makeMove(m, side);
    walkTree(side ^ 1, depth - 1, ply + 1, visit);
    makeMove(m, side);
    saved.restore();
  }
}
