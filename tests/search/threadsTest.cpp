// The search with helper threads. Their node counts vary from run to run,
// so these tests check what must hold whatever the helpers do.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "search/search.h"
#include "tests/testUtil.h"

namespace {

uint64_t tableChecksum() {
  uint64_t sum = 0;
  for (uint64_t i = 0; i <= valueHash.slotMask; ++i) sum = sum * 31 + valueHash.entries[i];
  for (uint64_t i = 0; i <= moveHash.slotMask; ++i) sum = sum * 31 + moveHash.entries[i];
  return sum;
}

int pollsLeft = 0;
std::chrono::steady_clock::time_point stoppedAt;
int stopAfterPolls() {
  if (--pollsLeft > 0) return 0;
  stoppedAt = std::chrono::steady_clock::now();
  return 1;
}

class Threads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initBoardTables(); }
  void SetUp() override { ASSERT_TRUE(setSearchThreads(4)); }
  // Without a clock, to the depth.
  static Move searchTo(int depth) {
    SearchLimits limits;
    limits.depth = depth;
    return findMove(limits).move;
  }
  void TearDown() override {
    searchHooks = {nullptr, nullptr, nullptr};
    EXPECT_TRUE(setSearchThreads(1));
    ASSERT_EQ(setupFen(startFen), 1);
  }
};

TEST_F(Threads, CountIsHeldToItsLimits) {
  EXPECT_EQ(searchThreads(), 4);
  for (int bad : {0, -1, maxSearchThreads + 1}) {
    EXPECT_FALSE(setSearchThreads(bad)) << bad;
    EXPECT_EQ(searchThreads(), 4) << bad;
  }
  EXPECT_TRUE(setSearchThreads(2));
  EXPECT_EQ(searchThreads(), 2);
  EXPECT_TRUE(setSearchThreads(6));
  EXPECT_EQ(searchThreads(), 6);
}

// The main thread plays its own result, the position is as it was, and no
// helper writes to the tables once the search has returned.
TEST_F(Threads, SearchEndsWithEveryHelperAndLeavesThePosition) {
  const char *fens[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                        "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3"};
  for (const char *fen : fens) {
    ASSERT_EQ(setupFen(fen), 1);
    PositionSnapshot before = takeSnapshot();
    Move move = searchTo(7);
    EXPECT_TRUE(moveIsLegal(move, sideToMove, checkersOf(kingSquare[sideToMove], sideToMove))) << fen;
    EXPECT_EQ(move, principalLine[0][0]);
    EXPECT_TRUE(takeSnapshot() == before) << fen;
    const uint64_t after = tableChecksum();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(tableChecksum(), after) << "a helper still searches after " << fen;
  }
}

TEST_F(Threads, MatesAreFoundAndEndTheDeepening) {
  ASSERT_EQ(setupFen("7k/8/5K2/8/8/8/8/6R1 w - - 0 1"), 1);
  searchTo(20);
  EXPECT_EQ(iterationScore[iterationDepth], 31997);
  EXPECT_LT(iterationDepth, 6);
}

// Each iteration reports the nodes of every thread: the reports grow, and
// the counts after the search, summed over the threads, are at least the
// last one.
TEST_F(Threads, ReportsAndCountsAreSumsOverTheThreads) {
  static uint64_t reported[maxPly];
  static int reports;
  reports = 0;
  searchHooks = {nullptr,
                 [](const IterationReport &r) {
                   reported[reports++] = r.nodes;
                   return false;
                 },
                 nullptr};
  ASSERT_EQ(setupFen("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16"), 1);
  searchTo(8);
  ASSERT_EQ(reports, 8);
  for (int i = 1; i < reports; ++i) EXPECT_GE(reported[i], reported[i - 1]) << i;
  EXPECT_GE(nodeCount + quiesceCount, reported[reports - 1]);
}

// Input stops the main thread, which stops the helpers: the search returns
// at once with a searched move, at four threads and at eight, more than the
// machine may have free. The time counts from the poll that saw the input,
// since the polls before it take as long as the build is slow; the bound is
// far above a stop's few milliseconds, and above what a busy machine's
// scheduler makes of them, so that only a helper that does not stop (and
// would search on for minutes at this depth) fails it.
TEST_F(Threads, InputStopsEveryThread) {
  for (int threads : {4, 8}) {
    ASSERT_TRUE(setSearchThreads(threads));
    searchHooks = {stopAfterPolls, nullptr, nullptr};
    ASSERT_EQ(setupFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"), 1);
    pollsLeft = 200;
    Move move = searchTo(40);
    auto took = std::chrono::steady_clock::now() - stoppedAt;
    EXPECT_NE(move, 0u) << threads;
    EXPECT_EQ(stopFlag.load(), 1) << "the main thread's own stop stays set";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 10000) << threads;
    EXPECT_EQ(movesMarkedInProgress(), 0) << "a stopped search leaves its marks, " << threads;
    const uint64_t after = tableChecksum();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(tableChecksum(), after) << threads;
  }
}

// A main thread far slower than its helpers (its poll sleeps) is overtaken
// and takes the iterations they finish first: it still reports every depth
// in turn, each with a line that is legal from the root, and plays the last
// one's first move.
int sleepingPoll() {
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return 0;
}

std::vector<std::vector<std::string>> reportedLines;
std::vector<int> reportedDepths;
bool keepReport(const IterationReport &r) {
  if (r.lineNumber != 1) return false;
  reportedDepths.push_back(r.depth);
  reportedLines.emplace_back();
  for (int i = 0; i < r.lineLength; ++i) reportedLines.back().push_back(moveText(r.line[i]));
  return false;
}

TEST_F(Threads, MainThreadTakesTheIterationsItsHelpersFinishFirst) {
  reportedLines.clear();
  reportedDepths.clear();
  searchHooks = {sleepingPoll, keepReport, nullptr};
  ASSERT_EQ(setupFen("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16"), 1);
  const PositionWords root = savePosition();
  Move move = searchTo(8);
  EXPECT_GT(iterationsTakenFromHelpers(), 0);
  ASSERT_EQ(reportedDepths.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(reportedDepths[i], i + 1);
    ASSERT_FALSE(reportedLines[i].empty()) << i + 1;
    EXPECT_TRUE(playMoveTexts(reportedLines[i])) << "depth " << i + 1;
    restorePosition(root);
  }
  EXPECT_EQ(moveText(move), reportedLines.back().front());
}

// Helpers search every root move for one line: a search for several lines,
// or of some root moves only, keeps to its own.
TEST_F(Threads, MainThreadTakesNothingFromHelpersWhenItsRootDiffers) {
  searchHooks = {sleepingPoll, nullptr, nullptr};
  ASSERT_EQ(setupFen("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16"), 1);
  SearchLimits only;
  only.depth = 6;
  only.rootMoveCount = 1;
  only.rootMoves[0] = legalMove("a2a3");
  EXPECT_EQ(moveText(findMove(only).move), "a2a3");
  EXPECT_EQ(iterationsTakenFromHelpers(), 0);
  SearchLimits twoLines;
  twoLines.depth = 6;
  twoLines.lines = 2;
  EXPECT_NE(findMove(twoLines).move, 0u);
  EXPECT_EQ(iterationsTakenFromHelpers(), 0);
}

// The move is had before the helpers are waited for: a search that ended by
// itself leaves the stop flag clear for the front end, and the collection
// afterwards adds the helpers' nodes.
TEST_F(Threads, MoveComesBeforeTheHelpersAreCollected) {
  ASSERT_EQ(setupFen("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16"), 1);
  forgetSearches();  // a search long enough to wake the helpers
  SearchLimits limits;
  limits.depth = 8;
  ASSERT_GT(startThinking(limits), 0);
  SearchResult result = deepenSearch();
  EXPECT_NE(result.move, 0u);
  EXPECT_EQ(stopFlag.load(), 0);
  const uint64_t mainNodes = result.nodes + result.quiesceNodes;
  EXPECT_EQ(nodeCount + quiesceCount, mainNodes);
  collectHelpers(result);
  EXPECT_GT(result.nodes + result.quiesceNodes, mainNodes);
  EXPECT_EQ(result.nodes + result.quiesceNodes, nodeCount + quiesceCount);
  EXPECT_EQ(movesMarkedInProgress(), 0);
  collectHelpers();  // collected once only
  const uint64_t summed = nodeCount + quiesceCount;
  collectHelpers();
  EXPECT_EQ(nodeCount + quiesceCount, summed);
}

// Helpers would only hold a short search's main thread off a shared core:
// below the least time worth them the main thread searches alone, and with
// a budget of nodes or depth they join it.
bool helpersJoined;
bool noteHelpers(const IterationReport &r) {
  helpersJoined |= splitWork || r.nodes != nodeCount + quiesceCount;
  return false;
}

TEST_F(Threads, AShortSearchRunsOnTheMainThreadAlone) {
  ASSERT_EQ(setupFen("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16"), 1);
  searchHooks = {nullptr, noteHelpers, nullptr};
  struct Case {
    const char *what;
    int64_t moveTimeMs, clockMs;
    uint64_t nodes;
    bool helpers;
  } cases[] = {
      {"30 ms for the move", 30, unlimitedClockMs, 0, false},
      {"a clock of 100 ms", -1, 100, 0, false},
      {"a budget of nodes", -1, unlimitedClockMs, 300000, true},
  };
  for (const Case &c : cases) {
    SearchLimits limits;
    limits.moveTimeMs = c.moveTimeMs;
    limits.clockMs = c.clockMs;
    limits.nodes = c.nodes;
    helpersJoined = false;
    EXPECT_NE(findMove(limits).move, 0u) << c.what;
    EXPECT_EQ(helpersJoined, c.helpers) << c.what;
  }
}

// Every mark a search sets it takes away again, or later searches would put
// off moves that nobody searches.
TEST_F(Threads, SearchLeavesNoMoveMarkedInProgress) {
  ASSERT_EQ(setupFen("r1bq1rk1/ppp1nppp/4n3/3p3Q/3P4/1BP1B3/PP1N2PP/R4RK1 w - - 1 16"), 1);
  searchTo(9);
  EXPECT_EQ(movesMarkedInProgress(), 0);
}

// The table itself: a mark is seen until it is taken away, keys that share
// a bucket keep apart, and a full bucket still takes a new mark.
TEST(MovesInProgress, MarksAreSeenUntilEnded) {
  const uint64_t bucket = 0x1230000000000000ull;
  const uint64_t keys[] = {bucket | 0x11, bucket | 0x21, bucket | 0x31, bucket | 0x41, bucket | 0x51};
  for (uint64_t key : keys) EXPECT_FALSE(moveInProgress(key));
  for (int i = 0; i < 4; ++i) beginMove(keys[i]);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(moveInProgress(keys[i])) << i;
  EXPECT_FALSE(moveInProgress(keys[4]));
  beginMove(keys[4]);  // the bucket is full: the new mark takes the first way
  EXPECT_TRUE(moveInProgress(keys[4]));
  EXPECT_FALSE(moveInProgress(keys[0]));
  endMove(keys[2]);
  EXPECT_FALSE(moveInProgress(keys[2]));
  EXPECT_TRUE(moveInProgress(keys[1]));
  endMove(keys[0]);  // evicted already: nothing else goes
  EXPECT_EQ(movesMarkedInProgress(), 3);
  for (uint64_t key : keys) endMove(key);
  EXPECT_EQ(movesMarkedInProgress(), 0);
  // A node's moves get keys of their own, none of them empty.
  EXPECT_NE(moveProgressKey(0, 0), 0u);
  EXPECT_NE(moveProgressKey(42, 0x1234), moveProgressKey(42, 0x1235));
}

}  // namespace
