// The settings the command words change, read back directly.
#include <climits>
#include <string>

#include "tests/protocol/gameControlTestUtil.h"

namespace {

class Commands : public GameControlTest {};

struct SettingCase {
  const char *line;
  int *setting;
  int expected;
};

TEST_F(Commands, NumbersAreReadFromTheirFixedPlace) {
  const SettingCase cases[] = {
      {"sd 7\n", &depthSetting, 7},
      {"sd x\n", &depthSetting, 32},
      {"sd\n", &depthSetting, 32},
      {"sd", &depthSetting, 32},  // a piece without newline: nothing past its end is read
      {"sd 0\n", &depthSetting, 1},
      {"sd -3\n", &depthSetting, 1},
      {"sd 64\n", &depthSetting, 63},
      {"sd 63\n", &depthSetting, 63},
      {"sdx7\n", &depthSetting, 7},  // the argument stands after the word
                                     // and one character
      {"time 6000\n", &timeLeft, 6000},
      {"time\n", &timeLeft, 30000},
      {"time -\n", &timeLeft, 30000},
      // A clock beyond the setting's range is the nearest end of it.
      {"time 99999999999\n", &timeLeft, INT_MAX},
      {"time -99999999999999999999\n", &timeLeft, INT_MIN},
  };
  for (const SettingCase &c : cases) {
    resetGame();
    EXPECT_EQ(run(c.line), resultNone) << c.line;
    EXPECT_EQ(*c.setting, c.expected) << c.line;
  }
}

TEST_F(Commands, LevelStoresAsManyNumbersAsItCanRead) {
  struct LevelCase {
    const char *line;
    int moves, base;
    int64_t increment;
  };
  const LevelCase cases[] = {
      {"level 40 5 0\n", 40, 5, 0},
      {"level 0 2 12\n", 0, 2, 12000},
      {"level 40 0:30 0\n", 40, 0, 0},  // minutes:seconds; only the minutes are kept
      {"level 0 0:10 0.1\n", 0, 0, 100},
      {"level 0 1 0.02\n", 0, 1, 20},
      {"level 0 1 2.5\n", 0, 1, 2500},
      {"level 0 1 0.1234\n", 0, 1, 123},  // past milliseconds the digits are dropped
      {"level 0 1 -0.5\n", 0, 1, -500},
      {"level 40 0:\n", 40, 0, 7000},
      {"level x\n", 9, 9, 7000},
      {"level 99999999999 99999999999:99 99999999999\n", INT_MAX, INT_MAX, int64_t{INT_MAX} * 1000},
      // Four letters match, but the numbers are read from the 7th character.
      {"leve 1 2 3\n", 2, 3, 7000},
  };
  for (const LevelCase &c : cases) {
    movesPerSession = 9, levelBase = 9, incrementMillis = 7000;
    moveTimeMillis = 4000;
    EXPECT_EQ(run(c.line), resultNone) << c.line;
    EXPECT_EQ(movesPerSession, c.moves) << c.line;
    EXPECT_EQ(levelBase, c.base) << c.line;
    EXPECT_EQ(incrementMillis, c.increment) << c.line;
    EXPECT_EQ(moveTimeMillis, 0) << c.line;  // a time control ends the fixed time per move
  }
  moveTimeMillis = 0;
}

TEST_F(Commands, StSetsTheTimePerMove) {
  const std::pair<const char *, int64_t> cases[] = {
      {"st 5\n", 5000}, {"st 0.5\n", 500}, {"st 120000\n", 120000000},
      {"st 0\n", 0},    {"st x\n", 1234},  {"st 99999999999\n", int64_t{INT_MAX} * 1000}};
  for (const auto &[line, millis] : cases) {
    moveTimeMillis = 1234;
    EXPECT_EQ(run(line), resultNone) << line;
    EXPECT_EQ(moveTimeMillis, millis) << line;
  }
  moveTimeMillis = 0;
}

// The limits of the engine's own search follow the settings; pondering and
// analysis run without a clock.
TEST_F(Commands, SearchLimitsFollowTheSettings) {
  run("sd 9\n");
  run("time 6000\n");
  run("level 40 5 2\n");
  // Two moves played: this session's 40 moves less the two done, and one more.
  ASSERT_NE(playText("e2e4"), 0u);
  ASSERT_NE(playText("e7e5"), 0u);
  ASSERT_NE(playText("g1f3"), 0u);
  ASSERT_NE(playText("b8c6"), 0u);
  SearchLimits own = xboardLimits(false);
  EXPECT_EQ(own.depth, 9);
  EXPECT_EQ(own.clockMs, 60000);
  EXPECT_EQ(own.movesToGo, 40 - 2 + 1);
  EXPECT_EQ(own.incrementMs, 2000);
  EXPECT_EQ(own.moveTimeMs, -1);
  EXPECT_EQ(own.nodes, 0u);
  run("level 0 5 0\n");
  EXPECT_EQ(xboardLimits(false).movesToGo, defaultMovesToGo);
  run("st 3\n");
  EXPECT_EQ(xboardLimits(false).moveTimeMs, 3000);
  const SearchLimits pondering = xboardLimits(true);
  EXPECT_EQ(pondering.clockMs, unlimitedClockMs);
  EXPECT_EQ(pondering.moveTimeMs, -1);
  EXPECT_EQ(pondering.depth, 9);
}

// The largest clock, increment and time per move the commands can give
// make a large budget, as large as the clock that never runs out allows,
// and never one wrapped to nothing.
TEST_F(Commands, HugeTimeSettingsGiveTheLargestBudget) {
  run("time 99999999999\n");
  run("level 0 99999999999 99999999999\n");
  ASSERT_GT(startThinking(xboardLimits(false)), 0);
  EXPECT_EQ(softLimit, uint64_t{unlimitedClockMs / defaultMovesToGo + unlimitedClockMs});
  EXPECT_EQ(hardLimit, uint64_t{unlimitedClockMs * 3 / 10});
  run("st 99999999999\n");
  ASSERT_GT(startThinking(xboardLimits(false)), 0);
  EXPECT_EQ(hardLimit, uint64_t{unlimitedClockMs});
  EXPECT_EQ(softLimit, 2 * uint64_t{unlimitedClockMs});
  moveTimeMillis = 0;
}

TEST_F(Commands, SwitchesAndTheirResults) {
  EXPECT_EQ(run("hard\n"), resultGoesOn);  // the main loop ponders at once
  EXPECT_EQ(ponderMode, 1);
  EXPECT_EQ(run("easy\n"), resultNone);
  EXPECT_EQ(ponderMode, 0);
  EXPECT_EQ(run("ponder on\n"), resultGoesOn);
  EXPECT_EQ(ponderMode, 1);
  EXPECT_EQ(run("ponder off\n"), resultNone);
  EXPECT_EQ(ponderMode, 0);
  EXPECT_EQ(run("protover 2\n"), resultNone);
  EXPECT_EQ(protocolVersion, 2);
  protocolVersion = 1;
  EXPECT_EQ(run("nopost\n"), resultNone);
  EXPECT_EQ(postMode, 0);
  EXPECT_EQ(run("post\n"), resultNone);
  EXPECT_EQ(postMode, 1);
  EXPECT_EQ(run("force\n"), resultNone);
  EXPECT_EQ(engineSide, -1);
  EXPECT_EQ(run("e2e4\n"), resultGoesOn);
  EXPECT_EQ(run("gone\n"), resultNone);  // "go"
  EXPECT_EQ(engineSide, 1);
  EXPECT_EQ(run("quit\n"), resultQuit);
  EXPECT_EQ(run("quitting\n"), resultQuit);
}

TEST_F(Commands, GameOverIsClearedByNewSetboardAndGo) {
  for (const char *line : {"go\n", "new\n", "setboard 7k/8/8/8/8/8/8/K7 w - - 0 1\n"}) {
    gameOver = 1;
    run(line);
    EXPECT_EQ(gameOver, 0) << line;
  }
  // A refused position leaves the game as it was, finished or not.
  gameOver = 1;
  testing::internal::CaptureStdout();
  run("setboard 8/8/8/8/8/8/8/8 w - - 0 1\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "tellusererror Illegal position: 8/8/8/8/8/8/8/8 w - - 0 1\n");
  EXPECT_EQ(gameOver, 1);
}

// A set-up position is no book position; a refused one changes nothing.
TEST_F(Commands, SetboardSwitchesTheBookOffUnlessRefused) {
  bookActive = 1;
  testing::internal::CaptureStdout();
  run("setboard 8/8/8/8/8/8/8/8 w - - 0 1\n");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(bookActive, 1);
  run("setboard 7k/8/8/8/8/8/8/K7 w - - 0 1\n");
  EXPECT_EQ(bookActive, 0);
}

TEST_F(Commands, IgnoredWordsChangeNothing) {
  run("force\n");
  run("e2e4\n");
  uint64_t key = positionKey;
  for (const char *line : {"result 1-0\n", "otim 100\n", "computer\n", "accepted x\n", "rejected x\n",
                           "random\n", "rating 1 2\n", "name x\n", "draw\n", "?\n", ".\n", "exit\n"}) {
    EXPECT_EQ(run(line), resultNone) << line;
  }
  EXPECT_EQ(positionKey, key);
  EXPECT_EQ(sideToMove, 1);
  EXPECT_EQ(depthSetting, 32);
  EXPECT_EQ(timeLeft, 30000);
}

// A line that stops the search makes its move meaningless when it takes
// the game elsewhere; any other command, or a move, waits for the move.
TEST_F(Commands, WhichLinesCancelTheMoveBeingSearched) {
  for (const char *line :
       {"force\n", "undo\n", "remove\n", "new\n", "setboard 7k/8/8/8/8/8/8/K7 w - - 0 1\n", "quit\n",
        "exit\n", "white\n", "black\n", "result 1-0 {White mates}\n", "analyze\n"})
    EXPECT_TRUE(commandCancelsMove(line)) << line;
  for (const char *line :
       {"ping 1\n", "go\n", "time 100\n", "otim 100\n", "level 40 5 0\n", "post\n", "easy\n", "hard\n", "?\n",
        "e2e4\n", "", "draw\n", "xboard\n", "option MultiPV=2\n"})
    EXPECT_FALSE(commandCancelsMove(line)) << line;
}

}  // namespace
