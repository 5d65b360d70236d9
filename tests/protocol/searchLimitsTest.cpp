// What the front ends hand the search: the clock less the time the line
// loses per move, never less than a first iteration needs, and a UCI go's
// limits wherever its words stand. Read back from the search's limits, which
// stay as the search had them, rather than timed.
#include "protocol/uci/uci.h"
#include "tests/protocol/gameControlTestUtil.h"

namespace {

class SearchLimitsGiven : public GameControlTest {
 protected:
  void TearDown() override {
    moveOverheadMs = 0;
    GameControlTest::TearDown();
  }
};

TEST_F(SearchLimitsGiven, ComesOffTheClockDownToAFloor) {
  struct Case {
    int overheadMs;
    int64_t clockMs, left;
  } cases[] = {
      {0, 3000, 3000},
      {10, 3000, 2990},
      {5000, 3000, minimumClockMs},  // more than the clock: the floor
      {100, 110, minimumClockMs},
      {5000, 12, 12},  // a clock below the floor is all there is
      {5000, 0, 0},
  };
  for (const Case &c : cases) {
    moveOverheadMs = c.overheadMs;
    EXPECT_EQ(clockAfterOverhead(c.clockMs), c.left) << c.overheadMs << " ms off " << c.clockMs;
  }
}

// What the search is then given under xboard: a four-second clock less five
// seconds of overhead searches as a clock of the floor does, a few
// milliseconds, where without the overhead it would have 125 ms.
TEST_F(SearchLimitsGiven, XboardSearchesWithWhatIsLeft) {
  timeLeft = 400;
  moveOverheadMs = 5000;
  SearchLimits limits = xboardLimits(false);
  EXPECT_EQ(limits.clockMs, minimumClockMs);
  ASSERT_GT(startThinking(limits), 0);
  EXPECT_EQ(softLimit, uint64_t{minimumClockMs / defaultMovesToGo});
  EXPECT_EQ(hardLimit, uint64_t{minimumClockMs / 5});
  moveOverheadMs = 0;
  ASSERT_GT(startThinking(xboardLimits(false)), 0);
  EXPECT_EQ(softLimit, 4000u / defaultMovesToGo);
  // Without a clock there is nothing to take the overhead from.
  moveOverheadMs = 5000;
  EXPECT_EQ(xboardLimits(true).clockMs, unlimitedClockMs);
  // "st": the same time for every move.
  moveOverheadMs = 0;
  moveTimeMillis = 1000;
  ASSERT_GT(startThinking(xboardLimits(false)), 0);
  EXPECT_EQ(hardLimit, 1000u);
  EXPECT_EQ(softLimit, 2000u);
}

// The same under UCI, where the words after a searchmoves list are limits
// too: a one-second clock, not the engine's own of minutes.
TEST_F(SearchLimitsGiven, UciSearchesWithTheGosClockLessTheOverhead) {
  ownBook = false;
  struct Case {
    const char *go;
    int overheadMs;
    uint64_t soft, hard;
  } cases[] = {
      {"wtime 3000 btime 3000", 5000, minimumClockMs / defaultMovesToGo, minimumClockMs / 5},
      {"wtime 3000 btime 3000", 0, 3000 / defaultMovesToGo, 3000 / 5},
      {"searchmoves g1f3 b1c3 wtime 1000 btime 1000", 10, 990 / defaultMovesToGo, 990 / 5},
      {"wtime -20 btime 5000", 10, 0, 0},  // overdrawn: an empty clock
      {"movetime 300", 10, 600, 300},      // the hard limit, and iterations start until it
  };
  for (const Case &c : cases) {
    moveOverheadMs = c.overheadMs;
    char go[128];
    std::snprintf(go, sizeof go, "%s", c.go);
    EXPECT_TRUE(uciGo(go)) << c.go;
    EXPECT_EQ(softLimit, c.soft) << c.go << ", overhead " << c.overheadMs;
    EXPECT_EQ(hardLimit, c.hard) << c.go << ", overhead " << c.overheadMs;
  }
  ownBook = true;
}

}  // namespace
