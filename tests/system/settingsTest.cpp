// The thread count and the hash size from the command line, xboard and UCI:
// good values are taken silently, bad ones get one line and change nothing.
#include <string>
#include <vector>

#include "search/search.h"
#include "tests/system/systemTestUtil.h"

namespace {

const std::string limit = std::to_string(hashMbLimit());

TEST(Settings, CommandLineCombinesWithSd) {
  // In either order: the depth limit holds, the position is set up, the
  // engine waits for go.
  const std::vector<std::vector<std::string>> argLists = {
      {"-threads", "3", "-hash", "100", "-sd", "4", "7k/8/8/8/8/6q1/6PP/7K w - - 0 30"},
      {"-sd", "4", "7k/8/8/8/8/6q1/6PP/7K w - - 0 30", "-hash", "96", "-threads", "2"},
      {"-sd", "4", "-threads", "2"},
  };
  for (const auto &args : argLists) {
    EngineSession engine(args, makeTempDir());
    engine.send("xboard\n");
    ASSERT_TRUE(engine.waitFor(featureLine, 10000));
    EXPECT_EQ(engine.out(), featureLine) << args[1];
    engine.send(args.size() == 4 ? "e2e4\n" : "go\n");
    std::string reply = readUntilSummary(engine);
    EXPECT_EQ(iterationDepths(reply), (std::vector<int>{1, 2, 3, 4})) << reply;
    engine.send("quit\n");
    EXPECT_EQ(engine.wait(10000), 0);
  }
}

TEST(Settings, BadValuesAreToldAndTheOldOnesKept) {
  struct Case {
    std::vector<std::string> args;
    std::string input, out;
  } cases[] = {
      {{"-threads", "0"}, "", "tellusererror Bad thread count \"0\": 1 to 128 (1 kept)\n"},
      {{"-threads", "129", "-hash", "47"},
       "",
       "tellusererror Bad thread count \"129\": 1 to 128 (1 kept)\n"
       "tellusererror Bad hash size \"47\": 48 to " +
           limit + " MB (48 kept)\n"},
      {{"-hash", "96", "-hash", "2x"},
       "",
       "tellusererror Bad hash size \"2x\": 48 to " + limit + " MB (96 kept)\n"},
      {{},
       "cores 0\ncores -3\ncores four\n",
       "tellusererror Bad core count \"0\": 1 or more (1 kept)\n"
       "tellusererror Bad core count \"-3\": 1 or more (1 kept)\n"
       "tellusererror Bad core count \"four\": 1 or more (1 kept)\n"},
      {{},
       "memory 128\nmemory 20\nmemory\n",
       "tellusererror Bad hash size \"20\": 48 to " + limit + " MB (96 kept)\n" +
           "tellusererror Bad hash size \"\": 48 to " + limit + " MB (96 kept)\n"},
      // cores is the most the engine may use: a count above the machine's is
      // taken as the machine's.
      {{}, "cores 2\ncores 100000\nmemory 48\nmemory 100000000\n", ""},
  };
  for (const Case &c : cases) {
    EngineRun run = runEngine(c.args, c.input + "quit\n");
    EXPECT_EQ(run.out, c.out) << c.input;
    EXPECT_EQ(run.status, 0);
  }
}

// The engine plays on with what it was given.
TEST(Settings, XboardCoresAndMemoryThenAGame) {
  EngineSession engine({}, makeTempDir());
  engine.send("xboard\nprotover 2\ncores 3\nmemory 200\nnew\nsd 5\ne2e4\n");
  std::string reply = readUntilSummary(engine);
  EXPECT_EQ(iterationDepths(reply), (std::vector<int>{1, 2, 3, 4, 5})) << reply;
  engine.send("quit\n");
  EXPECT_EQ(engine.wait(10000), 0);
  EXPECT_EQ(engine.err(), "");
}

TEST(Settings, UciOptionsTakeEffectSilently) {
  EngineSession engine({}, makeTempDir());
  engine.send(
      "uci\nsetoption name Threads value 3\nsetoption name Hash value 128\nsetoption name OwnBook value "
      "false\n"
      "isready\nposition startpos moves e2e4\ngo depth 5\n");
  std::string out;
  for (;;) {
    std::string line = engine.readLine(20000);
    out += line;
    if (line.empty() || line.rfind("bestmove ", 0) == 0) break;
  }
  const std::string afterHandshake = out.substr(out.find("uciok\n") + 6);
  EXPECT_EQ(afterHandshake.rfind("readyok\ninfo depth 1 ", 0), 0u) << out;
  EXPECT_NE(afterHandshake.find("info depth 5 "), std::string::npos) << out;
  EXPECT_NE(afterHandshake.find("bestmove "), std::string::npos) << out;
  engine.send("quit\n");
  EXPECT_EQ(engine.wait(10000), 0);
}

}  // namespace
