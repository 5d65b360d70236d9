#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "eval/eval.h"
#include "search/search.h"
#include "tests/testUtil.h"

namespace {

class SearchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initBoardTables(); }
  void SetUp() override {
    std::memset(killerMoves, 0, sizeof killerMoves);
    std::memset(historyCounts, 0, sizeof historyCounts);
    std::memset(principalLine, 0, sizeof principalLine);
  }
  void TearDown() override {
    searchHooks = {nullptr, nullptr, nullptr};
    ASSERT_EQ(setupFen(startFen), 1);
  }
  static void setUp(const char *fen) { ASSERT_EQ(setupFen(fen), 1) << fen; }
  // Without a clock, to the depth.
  static Move searchTo(int depth) {
    SearchLimits limits;
    limits.depth = depth;
    return findMove(limits).move;
  }
};

TEST_F(SearchTest, MatesAreScoredByTheirDistance) {
  struct Case {
    const char *fen, *move;
    int score;
  } cases[] = {
      {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", "a1a8", 31999},  // mate in one
      {"k7/8/1K6/8/8/8/8/6R1 w - - 0 1", "g1g8", 31999},
      {"6k1/5ppp/8/8/8/8/8/4R1K1 w - - 0 1", "e1e8", 31999},
      {"5k2/8/5K2/8/8/8/8/7R w - - 0 1", "h1h8", 31999},
  };
  for (const Case &c : cases) {
    setUp(c.fen);
    Move move = searchTo(4);
    EXPECT_EQ(moveText(move), c.move) << c.fen;
    EXPECT_EQ(iterationScore[iterationDepth], c.score) << c.fen;
    // A mate within the depth ends the deepening at once.
    EXPECT_LT(iterationDepth, 3) << c.fen;
  }
  // Mate in two: the rook cuts the king off, then mates.
  setUp("7k/8/5K2/8/8/8/8/6R1 w - - 0 1");
  searchTo(6);
  EXPECT_EQ(iterationScore[iterationDepth], 31997);
}

// Mate at ply p scores mateValue - p; the search mates at no ply past
// maxPly - 2, and anything further from the mate value is no mate.
TEST(MateScores, DistanceInMoves) {
  const struct {
    int score;
    bool mate;
    int moves;
  } cases[] = {
      {mateValue - 1, true, 1},
      {mateValue - 3, true, 2},
      {mateValue - 2, true, 1},
      {2 - mateValue, true, -1},
      {4 - mateValue, true, -2},
      {mateValue - (maxPly - 1), true, 32},
      {maxPly - 2 - mateValue, true, -31},
      {mateValue - maxPly, false, 0},
      {maxPly - mateValue, false, 0},
      {0, false, 0},
      {2500, false, 0},
      {-2500, false, 0},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(isMateScore(c.score), c.mate) << c.score;
    if (c.mate) {
      EXPECT_EQ(mateMoves(c.score), c.moves) << c.score;
    }
  }
}

TEST_F(SearchTest, MateStalemateAndDrawsInsideTheTree) {
  // Mated at ply 3 and stalemated: scored by the node itself.
  setUp("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(alphaBeta(checkersOf(kingSquare[1], 1), 1, 2, 3, -32000, 32000, pvNode, nullMoveAllowed),
            3 - 32000);
  setUp("7k/8/6QK/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(alphaBeta(0, 1, 2, 3, -32000, 32000, pvNode, nullMoveAllowed), 0);

  // The same position earlier in the history, since the last pawn move:
  // a draw from ply 1 on, never at the root.
  setUp("4k3/8/8/8/8/8/4P3/R3K3 w - - 6 20");
  uint32_t index = moveCounters & historyIndexMask;
  keyHistory[index - 4] = fullKey(0);
  EXPECT_EQ(alphaBeta(0, 0, 3, 1, -32000, 32000, pvNode, nullMoveAllowed), 0);
  keyHistory[index - 4] = 0;
  EXPECT_GT(alphaBeta(0, 0, 3, 1, -32000, 32000, pvNode, nullMoveAllowed), 300);
  keyHistory[index - 4] = fullKey(0);
  EXPECT_GT(alphaBeta(0, 0, 3, 0, -32000, 32000, pvNode, noNullMove), 300);

  // Fifty moves, and lone minor pieces only while the clock is below 4.
  setUp("4k3/8/8/8/8/8/4P3/R3K3 w - - 100 80");
  EXPECT_EQ(alphaBeta(0, 0, 3, 1, -32000, 32000, pvNode, nullMoveAllowed), 0);
  setUp("4k3/8/8/3n4/8/8/8/2B1K3 w - - 2 80");
  EXPECT_EQ(alphaBeta(0, 0, 3, 1, -32000, 32000, pvNode, nullMoveAllowed), 0);
  setUp("4k3/8/8/3n4/8/8/8/2B1K3 w - - 8 80");
  EXPECT_NE(alphaBeta(0, 0, 3, 1, -32000, 32000, pvNode, nullMoveAllowed), 0);
}

// A null move leaves its own key, the placement with the other side to
// move, at the next history index; with a queen up it cuts off at once.
TEST_F(SearchTest, NullMoveOnlyWhereAllowed) {
  struct Case {
    const char *what, *fen;
    int depth;
    NodeKind kind;
    NullMove nullMove;
    bool expectNull;
  } cases[] = {
      {"allowed", "3k4/8/8/8/8/8/PPP5/1K2QN2 w - - 0 1", 4, nonPvNode, nullMoveAllowed, true},
      {"principal variation node", "3k4/8/8/8/8/8/PPP5/1K2QN2 w - - 0 2", 4, pvNode, nullMoveAllowed, false},
      {"after another null move", "3k4/8/8/8/8/8/PPP5/1K2QN2 w - - 0 3", 4, nonPvNode, noNullMove, false},
      {"depth one", "3k4/8/8/8/8/8/PPP5/1K2QN2 w - - 0 4", 1, nonPvNode, nullMoveAllowed, false},
      {"in check", "3k4/8/8/8/8/2n5/PPP5/1K2QN2 w - - 0 5", 4, nonPvNode, nullMoveAllowed, false},
      {"two pieces only", "3k4/8/8/8/8/8/PPP5/1K2Q3 w - - 0 6", 4, nonPvNode, nullMoveAllowed, false},
      {"the knight pinned", "3k4/8/8/8/8/8/PPP1Q3/1KN4r w - - 0 7", 4, nonPvNode, nullMoveAllowed, false},
  };
  for (const Case &c : cases) {
    // An earlier case's stored bound would end the node before its null move.
    std::memset(valueHash.entries, 0, sizeof(uint64_t) * valueHashSize);
    setUp(c.fen);
    uint32_t index = moveCounters & historyIndexMask;
    uint64_t nullKey = positionKey ^ zobristTable[flagsKeyIndex(1, stateFlags & castleRightsMask)];
    keyHistory[index + 1] = 0;
    Bitboard checkers = checkersOf(kingSquare[0], 0);
    alphaBeta(checkers, 0, c.depth, 1, -1000, -999, c.kind, c.nullMove);
    EXPECT_EQ(keyHistory[index + 1] == nullKey, c.expectNull) << c.what;
  }
}

// With two mates in one the first one searched is played: the root's
// previous best move goes first.
TEST_F(SearchTest, RootSearchesThePreviousBestMoveFirst) {
  setUp("7k/8/6K1/8/8/8/8/RR6 w - - 0 1");
  EXPECT_EQ(moveText(searchTo(1)), "a1a8");
  principalLine[0][0] = requireLegalMove("b1b8");
  EXPECT_EQ(moveText(searchTo(1)), "b1b8");
  // A move that is not legal here is not searched first.
  principalLine[0][0] = 0x870c;
  EXPECT_EQ(moveText(searchTo(1)), "a1a8");
  // A first move given with the limits goes first in place of the previous
  // best.
  principalLine[0][0] = requireLegalMove("a1a8");
  SearchLimits limits;
  limits.depth = 1;
  limits.firstMove = requireLegalMove("b1b8");
  EXPECT_EQ(moveText(findMove(limits).move), "b1b8");
}

TEST_F(SearchTest, SearchLeavesThePositionAsItFoundIt) {
  const char *fens[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
                        "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3"};
  for (const char *fen : fens) {
    setUp(fen);
    PositionSnapshot before = takeSnapshot();
    int side = sideToMove;
    EXPECT_NE(searchTo(5), 0u);
    EXPECT_TRUE(takeSnapshot() == before) << fen;
    EXPECT_EQ(sideToMove, side);
    EXPECT_GT(nodeCount, 0u);
  }
}

TEST_F(SearchTest, SameSearchTwiceCountsTheSameNodes) {
  // Fresh tables are what a new process has; the counts of a repeated
  // search then depend only on the position, depth and history.
  auto run = [] {
    std::memset(valueHash.entries, 0, sizeof(uint64_t) * valueHashSize);
    std::memset(moveHash.entries, 0, sizeof(uint64_t) * moveHashSize);
    std::memset(killerMoves, 0, sizeof killerMoves);
    std::memset(historyCounts, 0, sizeof historyCounts);
    std::memset(principalLine, 0, sizeof principalLine);
    EXPECT_EQ(setupFen("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16"), 1);
    Move m = searchTo(6);
    return std::make_pair(m, nodeCount + quiesceCount);
  };
  auto first = run();
  auto second = run();
  EXPECT_EQ(first, second);
}

// The time rules, in milliseconds from the start of the search.
TEST_F(SearchTest, TimeLimitsFromTheLimits) {
  constexpr uint64_t unlimitedSoft = unlimitedClockMs / defaultMovesToGo,
                     unlimitedHard = unlimitedClockMs / 5;
  struct Case {
    const char *what;
    int64_t clockMs, incrementMs, movesToGo, moveTimeMs;
    bool infinite;
    uint64_t soft, hard;
  } cases[] = {
      {"a share of the clock", 300000, 0, 32, -1, false, 9375, 60000},
      {"fewer moves to go", 300000, 0, 41, -1, false, 7317, 60000},
      {"with an increment", 300000, 2000, 41, -1, false, 7317 + 2000, 90000},
      {"odd milliseconds", 1234, 100, 33, -1, false, 1234 / 33 + 100, 1234 * 3 / 10},
      // A clock reported below zero is an empty clock, not an endless one.
      {"an overdrawn clock", -500, 0, 32, -1, false, 0, 0},
      {"no moves to go", 3000, 0, 0, -1, false, 3000, 600},
      {"a fixed move time", 300000, 0, 32, 250, false, 500, 250},
      {"a fixed move time of nothing", 300000, 0, 32, 0, false, 0, 0},
      {"searching on", 300000, 2000, 10, 250, true, unlimitedSoft, unlimitedHard},
      // Numbers beyond the clock that never runs out are that clock, so
      // that no sum wraps.
      {"an endless increment", 1000, INT64_MAX, 32, -1, false, 1000 / 32 + unlimitedClockMs, 300},
      {"an endless clock", 4000000000000000000, 1, 32, -1, false, unlimitedClockMs / 32 + 1,
       unlimitedClockMs * 3 / 10},
      {"an endless clock and increment", INT64_MAX, INT64_MAX, 1, -1, false, 2 * unlimitedClockMs,
       unlimitedClockMs * 3 / 10},
      {"an endless move time", 1000, 0, 32, INT64_MAX, false, 2 * unlimitedClockMs, unlimitedClockMs},
  };
  setUp(startFen);
  for (const Case &c : cases) {
    SearchLimits limits;
    limits.depth = 1;
    limits.clockMs = c.clockMs, limits.incrementMs = c.incrementMs, limits.movesToGo = c.movesToGo;
    limits.moveTimeMs = c.moveTimeMs, limits.infinite = c.infinite;
    limits.nodes = 12345;
    ASSERT_GT(startThinking(limits), 0);
    EXPECT_EQ(softLimit, c.soft) << c.what;
    EXPECT_EQ(hardLimit, c.hard) << c.what;
    EXPECT_EQ(nodeLimit, 12345u) << c.what;
    EXPECT_EQ(iterationLimit, 1) << c.what;
  }
}

// The stop decisions on those limits: at a poll, past the hard limit, or
// past the soft one while the root's score has not dropped; a new
// iteration, up to half of the soft limit.
TEST_F(SearchTest, TimeIsUpAndIterationsStartAtTheLimits) {
  struct Case {
    const char *what;
    int64_t clockMs, moveTimeMs;
    uint64_t elapsedMs;
    bool dropped, up, iterationStarts;
  } cases[] = {
      // 300 s over 32 moves: a soft limit of 9375 ms, a hard one of 60 s.
      {"half the soft limit", 300000, -1, 4687, false, false, true},
      {"past half of it", 300000, -1, 4688, false, false, false},
      {"at the soft limit", 300000, -1, 9375, false, false, false},
      {"past it", 300000, -1, 9376, false, true, false},
      {"past it, the score dropped", 300000, -1, 9376, true, false, false},
      {"past the hard limit, dropped", 300000, -1, 60001, true, true, false},
      // A move time of 250 ms: iterations start until it is spent.
      {"the move time spent", 300000, 250, 250, false, false, true},
      {"past the move time", 300000, 250, 251, false, true, false},
  };
  setUp(startFen);
  for (const Case &c : cases) {
    SearchLimits limits;
    limits.clockMs = c.clockMs, limits.moveTimeMs = c.moveTimeMs;
    ASSERT_GT(startThinking(limits), 0);
    scoreDropped = c.dropped;
    EXPECT_EQ(timeIsUp(c.elapsedMs), c.up) << c.what;
    EXPECT_EQ(iterationMayStart(c.elapsedMs), c.iterationStarts) << c.what;
  }
  scoreDropped = 0;
}

// A pondering search has neither clock nor node budget until the ponderhit,
// and then the limits' own.
TEST_F(SearchTest, PonderHitBringsTheClockAndTheBudget) {
  setUp(startFen);
  SearchLimits limits;
  limits.clockMs = 300000, limits.movesToGo = 41, limits.nodes = 5000, limits.ponder = true;
  ASSERT_GT(startThinking(limits), 0);
  EXPECT_EQ(softLimit, uint64_t{unlimitedClockMs / defaultMovesToGo});
  EXPECT_EQ(nodeLimit, 0u);
  const uint64_t start = thinkStart;
  ponderHit();
  EXPECT_EQ(softLimit, 7317u);
  EXPECT_EQ(hardLimit, 60000u);
  EXPECT_EQ(nodeLimit, 5000u);
  EXPECT_EQ(thinkStart, start);
  EXPECT_NE(deepenSearch().move, 0u);
  EXPECT_LT(nodeCount + quiesceCount, 5000u + 40000u);
}

// The deepest iteration fits the per-ply tables, whatever the limits say.
TEST_F(SearchTest, DepthLimitFitsThePlyTables) {
  SearchLimits limits;
  for (int depth : {0, 1, maxPly - 1, maxPly, 1000}) {
    limits.depth = depth;
    ASSERT_GT(startThinking(limits), 0);
    EXPECT_EQ(iterationLimit, depth < maxPly - 1 ? depth : maxPly - 1) << depth;
  }
}

// The budget stops the search at the first poll past it, and no iteration
// starts once it is spent; the first iteration always completes.
TEST_F(SearchTest, NodeBudget) {
  setUp("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16");
  SearchLimits limits;
  limits.depth = 20;
  for (uint64_t budget : {1ull, 20000ull}) {
    limits.nodes = budget;
    ASSERT_GT(startThinking(limits), 0);
    EXPECT_NE(deepenSearch().move, 0u);
    EXPECT_GE(iterationDepth, 1);
    EXPECT_LT(iterationDepth, 20);
    // Polls come every 2,048 full-width nodes, each with its quiescence
    // nodes below it.
    if (budget > 1) {
      EXPECT_GE(nodeCount + quiesceCount, budget);
      EXPECT_LT(nodeCount + quiesceCount, budget + 40000);
    }
  }
}

// The result is what the last iteration reported: its depth, its best
// line's score, the move of the line played and that line's reply, and the
// nodes it had counted. A skill level plays one of several lines, and stops
// short of the depth asked for.
IterationReport lastLines[maxLines];
int lastLineCount;
bool keepLastIteration(const IterationReport &report) {
  if (report.lineNumber == 1) lastLineCount = 0;
  lastLines[lastLineCount++] = report;
  return false;
}

TEST_F(SearchTest, ResultIsWhatTheLastIterationFound) {
  struct Case {
    const char *what, *fen;
    int depth, skill, resultDepth;
  } cases[] = {
      {"to its depth", "r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16", 5, maxSkillLevel, 5},
      {"to a skill level's depth", "r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16", 10, 2,
       3},
      {"to a mate in two", "7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 8, maxSkillLevel, 3},
  };
  searchHooks = {nullptr, keepLastIteration, nullptr};
  for (const Case &c : cases) {
    setUp(c.fen);
    SearchLimits limits;
    limits.depth = c.depth;
    limits.skillLevel = c.skill;
    const SearchResult result = findMove(limits);
    ASSERT_GT(lastLineCount, 0) << c.what;
    const IterationReport &best = lastLines[0];
    EXPECT_EQ(result.depth, c.resultDepth) << c.what;
    EXPECT_EQ(result.depth, best.depth) << c.what;
    EXPECT_EQ(result.score, best.score) << c.what;
    EXPECT_EQ(result.nodes + result.quiesceNodes, best.nodes) << c.what;
    EXPECT_EQ(result.evals, evalCount) << c.what;
    int played = -1;
    for (int k = 0; k < lastLineCount; ++k)
      if (lastLines[k].line[0] == result.move) played = k;
    ASSERT_GE(played, 0) << c.what << ": " << moveText(result.move);
    ASSERT_GT(lastLines[played].lineLength, 1) << c.what;
    EXPECT_EQ(result.ponderMove, lastLines[played].line[1]) << c.what;
  }
}

// A report may stop the search, as input would: the iteration's lines are
// all reported, and no deeper iteration starts.
std::vector<std::pair<int, int>> reportedLines;  // depth and line number
bool stopAtDepthTwo(const IterationReport &report) {
  reportedLines.emplace_back(report.depth, report.lineNumber);
  return report.depth == 2;
}

TEST_F(SearchTest, AReportStopsTheSearch) {
  setUp("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16");
  searchHooks = {nullptr, stopAtDepthTwo, nullptr};
  SearchLimits limits;
  limits.depth = 10;
  limits.lines = 2;
  const SearchResult result = findMove(limits);
  EXPECT_EQ(result.depth, 2);
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
  EXPECT_EQ(reportedLines, expected);
  EXPECT_EQ(stopFlag.load(), 1);
}

TEST_F(SearchTest, NoMoveWithoutLegalMovesAndBookOnlyForTheEngine) {
  setUp("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(searchTo(3), 0u);
  setUp("7k/8/6QK/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(searchTo(3), 0u);
  // Depth limit below one: no searched move, the first legal move instead.
  setUp(startFen);
  principalLine[0][0] = 0x10546;
  EXPECT_EQ(moveText(searchTo(0)), "a2a3");
}
}  // namespace
