// The settings that xboard's option features offer, set by "option
// NAME=VALUE": each value is carried out (a second "xboard" lists the values
// in force), a bad one is refused with the reason and changes nothing, and
// the settings show in the engine's play.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "search/search.h"
#include "tests/system/systemTestUtil.h"

namespace {

std::string optionLine(const std::string &text) { return "feature option=\"" + text + "\"\n"; }

// The feature lines with some option lines in place of the default ones.
std::string featuresWith(const std::vector<std::pair<std::string, std::string>> &changes) {
  std::string features = featureLine;
  for (const auto &[from, to] : changes) {
    const size_t at = features.find(optionLine(from));
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) features.replace(at, optionLine(from).size(), optionLine(to));
  }
  return features;
}

TEST(XboardOptions, ValuesAreCarriedOutOrRefusedWithTheReason) {
  struct Case {
    std::string input, out;
  } cases[] = {
      {"option Skill Level=7\noption MultiPV=3\noption Move Overhead=250\noption OwnBook=0\n",
       featuresWith({{"OwnBook -check 1", "OwnBook -check 0"},
                     {"MultiPV -spin 1 1 500", "MultiPV -spin 3 1 500"},
                     {"Skill Level -spin 20 0 20", "Skill Level -spin 7 0 20"},
                     {"Move Overhead -spin 0 0 5000", "Move Overhead -spin 250 0 5000"}})},
      // A button has no value; the engine answers nothing.
      {"option Clear Hash\n", featureLine},
      {"option Skill Level=21\noption MultiPV=\noption Move Overhead=-1\noption UCI_Elo=" +
           std::to_string(maxElo + 1) + "\n",
       "tellusererror Bad skill level \"21\": 0 to 20 (20 kept)\n"
       "tellusererror Bad line count \"\": 1 to 500 (1 kept)\n"
       "tellusererror Bad move overhead \"-1\": 0 to 5000 ms (0 kept)\n"
       "tellusererror Bad rating \"" +
           std::to_string(maxElo + 1) + "\": " + std::to_string(minElo) + " to " + std::to_string(maxElo) +
           " (1500 kept)\n" + featureLine},
      {"option OwnBook=true\noption OwnBook\n",
       "tellusererror Option OwnBook needs the value 1 or 0\ntellusererror Option OwnBook needs the value 1 "
       "or 0\n" +
           featureLine},
      // Names match whole and as written; xboard sets the threads, the hash
      // size, pondering and the variant by commands of its own.
      {"option Skill=3\noption skill level=3\noption Threads=2\noption Hash=96\noption Ponder=1\noption "
       "UCI_Chess960=1\noption UCI_AnalyseMode=1\n",
       "tellusererror Unknown option: Skill\ntellusererror Unknown option: skill level\n"
       "tellusererror Unknown option: Threads\ntellusererror Unknown option: Hash\n"
       "tellusererror Unknown option: Ponder\ntellusererror Unknown option: UCI_Chess960\n"
       "tellusererror Unknown option: UCI_AnalyseMode\n" +
           featureLine},
  };
  for (const Case &c : cases) {
    EngineRun run = runEngine({}, "xboard\nprotover 2\n" + c.input + "xboard\nquit\n");
    EXPECT_EQ(run.out, featureLine + c.out) << c.input;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
  }
}

// The command line's settings are the values the features show.
TEST(XboardOptions, FeaturesShowTheCommandLineSettings) {
  EngineRun run = runEngine({"-skill", "4", "-overhead", "30"}, "xboard\nquit\n");
  EXPECT_EQ(run.out, featuresWith({{"Skill Level -spin 20 0 20", "Skill Level -spin 4 0 20"},
                                   {"Move Overhead -spin 0 0 5000", "Move Overhead -spin 30 0 5000"}}));
}

// MultiPV posts that many lines for each depth, best first, in analysis and
// in the engine's own thinking; OwnBook off makes the engine search the
// start position instead of playing its book move.
TEST(XboardOptions, MultiPvAndOwnBookShowInThePlay) {
  EngineSession engine({}, makeTempDir());
  engine.send("xboard\nprotover 2\noption MultiPV=3\npost\nsd 4\nforce\nanalyze\n");
  std::string out;
  while (iterationDepths(out).size() < 12) {
    const std::string line = engine.readLine(20000);
    ASSERT_FALSE(line.empty()) << out;
    if (line.rfind("feature ", 0) != 0) out += line;
  }
  engine.send("exit\nping 1\n");
  for (std::string line; line != "pong 1\n";) {
    line = engine.readLine(20000);
    ASSERT_FALSE(line.empty()) << engine.out();
  }
  const std::vector<int> depths = iterationDepths(out);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(depths[i], static_cast<int>(i / 3 + 1)) << out;
  // Three different first moves at each depth.
  size_t start = 0;
  for (int depth = 1; depth <= 4; ++depth) {
    std::vector<std::string> firsts;
    for (int k = 0; k < 3; ++k) {
      const size_t end = out.find('\n', start);
      const std::string line = out.substr(start, end - start);
      start = end + 1;
      std::istringstream words(line);  // depth, score, time, nodes, then the line
      std::string word;
      for (int w = 0; w < 5; ++w) words >> word;
      firsts.push_back(word);
    }
    EXPECT_TRUE(firsts[0] != firsts[1] && firsts[1] != firsts[2] && firsts[0] != firsts[2]) << out;
  }

  engine.send("new\noption OwnBook=0\noption MultiPV=1\nwhite\ngo\n");
  const std::string reply = readUntilSummary(engine);
  EXPECT_EQ(iterationDepths(reply), (std::vector<int>{1, 2, 3, 4})) << reply;
  EXPECT_EQ(reply.find("Nodes: 0 "), std::string::npos) << reply;
  engine.send("quit\n");
  EXPECT_EQ(engine.wait(10000), 0);
}

}  // namespace
