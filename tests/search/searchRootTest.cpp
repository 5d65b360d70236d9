#include <gtest/gtest.h>

#include <cstring>

#include "search/search.h"

namespace {

// A game move moves every killer one row towards the root, keeps the last
// row and clears the history counts. Advancing by several plies at once (as
// after the book's replay) must leave exactly what that many single steps
// leave.
TEST(SearchRoot, SeveralPliesAtOnceEqualSingleSteps) {
  for (int plies : {1, 2, 5, killerRows - 2, killerRows - 1, killerRows, 300}) {
    Move expected[killerRows];
    for (int row = 0; row < killerRows; ++row)
      killerMoves[row] = expected[row] = static_cast<Move>(1000 + row);
    for (int k = 0; k < plies; ++k)
      std::memmove(expected, expected + 1, (killerRows - 1) * sizeof expected[0]);
    historyCounts[77] = 5;
    advanceSearchRoot(plies);
    EXPECT_EQ(historyCounts[77], 0) << plies;
    for (int row = 0; row < killerRows; ++row)
      ASSERT_EQ(killerMoves[row], expected[row]) << plies << " plies, row " << row;
  }
  historyCounts[77] = 5;
  advanceSearchRoot(0);
  EXPECT_EQ(historyCounts[77], 5) << "no ply, no change";
  historyCounts[77] = 0;
  std::memset(killerMoves, 0, sizeof killerMoves);
}

}  // namespace
