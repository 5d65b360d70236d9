// The opening book that ships with the engine, read from the repository.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/system/systemTestUtil.h"

namespace {

std::string shippedBookDir() {
  std::ifstream in(std::string(KESTROVA_SOURCE_DIR) + "/kesbook.pgn");
  std::stringstream text;
  text << in.rdbuf();
  return dirWithBook(text.str());
}

const std::regex bookMoveReply(
    R"(1\. \.\.\. ([a-h][1-8][a-h][1-8])\n\nkibitz W: 0 Nodes: 0 QNodes: 0 Evals: 0 cs: 0 knps: 0\n)");

TEST(ShippedBook, HoldsBothColoursAndLoadsWithoutAComplaint) {
  std::ifstream in(std::string(KESTROVA_SOURCE_DIR) + "/kesbook.pgn");
  int white = 0, black = 0;
  for (std::string line; std::getline(in, line);) {
    white += line.rfind("[White \"Kestrova 5.2.3\"]", 0) == 0;
    black += line.rfind("[Black \"Kestrova 5.2.3\"]", 0) == 0;
  }
  EXPECT_GE(white, 150);
  EXPECT_GE(black, 150);
  // Every line replays: loading prints no move complaint and no result.
  EngineRun run = runEngine({}, "xboard\nquit\n", shippedBookDir());
  EXPECT_EQ(run.out, featureLine);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(ShippedBook, FirstMovesComeFromTheBookForEitherColourAndVary) {
  std::string dir = shippedBookDir();
  std::set<std::string> firstMoves;
  for (int i = 0; i < 16; ++i) {
    EngineRun run = runEngine({}, "xboard\nnew\ngo\n", dir);
    std::smatch m;
    std::string out = run.out.substr(featureLine.size());
    ASSERT_TRUE(std::regex_match(out, m, bookMoveReply)) << out;
    firstMoves.insert(m[1].str());
  }
  // The choice is random among the live lines, several first moves among them.
  EXPECT_GE(firstMoves.size(), 2u);

  EngineRun asBlack = runEngine({}, "xboard\nnew\ne4\n", dir);
  std::string out = asBlack.out.substr(featureLine.size());
  EXPECT_TRUE(std::regex_match(out, bookMoveReply)) << out;
}
}  // namespace
