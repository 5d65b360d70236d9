#include <gtest/gtest.h>

#include "board/board.h"
#include "eval/eval.h"
#include "tests/testUtil.h"

namespace {

struct EvalCase {
  const char *name;
  const char *fen;
  int white, whiteUnits;
  int black, blackUnits;
  int forWhite;  // evaluate(White); evaluate(Black) is its negation
};

const EvalCase evalCases[] = {
    {"InitialPosition", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 141, 12, 141, 12, 0},
    {"AfterKingPawnOpening", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 184, 12, 141, 12,
     43},
    {"LonePassedPawnWithoutGuard", "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", -17, 0, 0, 0, -17},
    {"LoneKnight", "8/8/8/4k3/8/8/8/3NK3 w - - 0 1", -200, 1, 0, 0, -200},
    {"RookCentralisesEnemyKing", "8/5k2/8/8/8/8/8/R3K3 w - - 0 1", 44, 2, 0, 0, 20},
    {"BishopPinnedOnFile", "4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", -200, 1, 68, 2, -252},
    // The rook on a1 gives check, so Black is to move.
    {"RooksSeeThroughEachOther", "k7/8/8/8/8/8/8/RR2K3 b - - 0 1", 136, 4, 0, 0, 132},
    {"QueenPinnedOnDiagonal", "k7/8/6b1/8/8/3Q4/8/1K6 w - - 0 1", 5, 4, -200, 1, 201},
    {"PassedPawnsBothSides", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 15, 0, -1, 0, 16},
    {"GuardedPassedPawnChain", "4k3/8/8/3P4/2P5/8/8/4K3 w - - 0 1", 55, 0, 0, 0, 55},
    {"BlockedPawnsNeitherPassedNorPenalised", "4k3/8/8/4p3/4P3/8/8/4K3 w - - 0 1", 8, 0, 8, 0, 0},
    // A pawn pinned on a diagonal loses its free-square bonus.
    {"PawnPinnedOnDiagonal", "k7/8/8/8/7b/8/5P2/4K3 w - - 0 1", -33, 0, -200, 1, 167},
    // A pinned knight keeps its unit but loses its centre bonus.
    {"KnightPinnedOnFile", "k3r3/8/8/8/8/8/P3N3/4K3 w - - 0 1", -17, 1, 68, 2, -69},
    // The bishop sees through the enemy rook and queen to h8.
    // The rook pinned by a queen sees through it along the file, to e8.
    {"PinnedRookSeesThroughPinningQueen", "k7/4q3/8/8/8/8/4R3/4K3 w - - 0 1", 7, 2, 38, 4, -31},
    {"BishopSeesThroughRookAndQueen", "k7/8/5q2/8/3r4/8/7P/B6K w - - 0 1", 39, 1, 78, 6, -39},
};

void PrintTo(const EvalCase &c, std::ostream *os) { *os << c.fen; }

class EvaluateTable : public testing::TestWithParam<EvalCase> {
 protected:
  static void SetUpTestSuite() { initBoardTables(); }
};

TEST_P(EvaluateTable, SidesUnitsAndDifference) {
  const EvalCase &c = GetParam();
  ASSERT_EQ(setupFen(c.fen), 1) << c.fen;
  const PositionSnapshot before = takeSnapshot();

  int whiteUnits = 0;
  int blackUnits = 0;
  EXPECT_EQ(evaluateSide(0, whiteUnits), c.white);
  EXPECT_EQ(whiteUnits, c.whiteUnits);
  EXPECT_EQ(evaluateSide(1, blackUnits), c.black);
  EXPECT_EQ(blackUnits, c.blackUnits);

  const int calls = evalCount;
  EXPECT_EQ(evaluate(0), c.forWhite);
  EXPECT_EQ(evaluate(1), -c.forWhite);
  EXPECT_EQ(evalCount, calls + 2);

  EXPECT_TRUE(takeSnapshot() == before) << "evaluation changed the position";
}

INSTANTIATE_TEST_SUITE_P(Examples, EvaluateTable, testing::ValuesIn(evalCases),
                         [](const testing::TestParamInfo<EvalCase> &instance) {
                           return instance.param.name;
                         });

TEST(EvaluateSide, AddsToTheCallersCounter) {
  initBoardTables();
  ASSERT_EQ(setupFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 1);
  int units = 5;
  evaluateSide(0, units);
  EXPECT_EQ(units, 17);
}

}  // namespace
