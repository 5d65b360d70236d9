#include <gtest/gtest.h>

#include "board/board.h"
#include "search/search.h"
#include "tests/testUtil.h"

namespace {

struct ExchangeCase {
  const char *name;
  const char *fen;
  const char *move;
  int result;
};

const ExchangeCase exchangeCases[] = {
    {"QueenTakesPawnDefendedByPawn", "4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -850},
    // Bishop recaptures, the rook behind the first takes back: {290, 210, 100}.
    {"RookBehindRookAgainstBishop", "7k/4b3/3n4/8/8/3R4/8/3R3K w - - 0 1", "d3d6", 100},
    {"BishopTakesUndefendedKnight", "k7/8/8/6n1/8/8/8/2B1K3 w - - 0 1", "c1g5", 290},
    {"DefendedOnlyByTheKing", "4k3/3p4/8/8/8/8/8/3QK3 w - - 0 1", "d1d7", 100},
    // The queen behind the capturing rook takes part once the rook has gone.
    {"QueenUncoveredBehindRook", "3r3k/8/3n4/8/8/3R4/8/3Q3K w - - 0 1", "d3d6", 290},
    // The bishop behind the recapturing pawn joins in: {100, 190, -90, 380}.
    {"BishopUncoveredBehindPawn", "6k1/1b6/2p5/3p4/5N2/2N5/8/6K1 w - - 0 1", "c3d5", -190},
};

void PrintTo(const ExchangeCase &c, std::ostream *os) { *os << c.fen; }

class ExchangeTable : public testing::TestWithParam<ExchangeCase> {
 protected:
  static void SetUpTestSuite() { initBoardTables(); }
};

TEST_P(ExchangeTable, Result) {
  const ExchangeCase &c = GetParam();
  ASSERT_EQ(setupFen(c.fen), 1) << c.fen;
  const Move move = legalMove(c.move);
  ASSERT_NE(move, 0u) << c.move << " is not legal in " << c.fen;
  const PositionSnapshot before = takeSnapshot();
  EXPECT_EQ(staticExchange(move), c.result);
  EXPECT_TRUE(takeSnapshot() == before) << "the exchange changed the position";
}

INSTANTIATE_TEST_SUITE_P(Examples, ExchangeTable, testing::ValuesIn(exchangeCases),
                         [](const testing::TestParamInfo<ExchangeCase> &instance) {
                           return instance.param.name;
                         });

}  // namespace
