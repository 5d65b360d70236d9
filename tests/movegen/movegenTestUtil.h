// Shared by the move generation tests: move lists as text and a walk over
// the legal-move tree.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>

#include "movegen/movegen.h"
#include "tests/testUtil.h"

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

// A position of a table of cases, named for what it holds, so that CTest
// lists each case by that name.
struct NamedPosition {
  const char *name;
  const char *fen;
};

inline void PrintTo(const NamedPosition &position, std::ostream *os) { *os << position.fen; }

inline std::string positionName(const ::testing::TestParamInfo<NamedPosition> &info) {
  return info.param.name;
}

using Generator = int (*)(Bitboard, int, int);

inline int generateFor(Generator generator, int side, int ply) {
  return generator(checkersOf(kingSquare[side], side), side, ply);
}

// Calls visit(side, ply) at every node of the tree below the current
// position down to depth plies, the current node included.
template <typename Visit>
void walkTree(int side, int depth, int ply, Visit &&visit) {
  visit(side, ply);
  if (depth == 0) return;
  generateFor(generateMoves, side, ply);
  const SavedWords saved = saveWords();
  for (int i = 0; i < moveCount[ply]; ++i) {
    Move m = moveLists[ply][i];
    makeMove(m, side);
    walkTree(side ^ 1, depth - 1, ply + 1, visit);
    makeMove(m, side);
    restoreWords(saved);
  }
}
