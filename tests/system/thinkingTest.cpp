#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "tests/system/systemTestUtil.h"

namespace {

const std::regex iterationLine(
    R"([ \d]\d [ \-\d]{4}\d [ \d]{5}\d [ \d]{8}\d  ([a-h][1-8][a-h][1-8][nbrq]? )+\n)");
const std::regex summaryLine(R"(kibitz W: -?\d+ Nodes: \d+ QNodes: \d+ Evals: \d+ cs: \d+ knps: \d+\n)");

std::vector<std::string> splitLines(const std::string &text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl + 1 - start));
  return lines;
}

TEST(Thinking, FixedDepthPrintsEveryIterationThenMoveAndSummary) {
  EngineSession engine({"-sd", "6", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"});
  engine.send("go\n");
  std::string out = readUntilSummary(engine);
  std::vector<std::string> lines = splitLines(out);
  ASSERT_EQ(lines.size(), 9u) << out;
  for (int depth = 1; depth <= 6; ++depth) {
    const std::string &line = lines[static_cast<size_t>(depth - 1)];
    EXPECT_TRUE(std::regex_match(line, iterationLine)) << line;
    EXPECT_EQ(std::stoi(line.substr(0, 2)), depth) << line;
  }
  // The move line names the move the last iteration's line starts with.
  std::string best = lines[5].substr(27, 4);
  EXPECT_EQ(lines[6], "3. ... " + best + "\n");
  EXPECT_EQ(lines[7], "\n");
  EXPECT_TRUE(std::regex_match(lines[8], summaryLine)) << lines[8];
  // The summary's score is the last iteration's score.
  EXPECT_EQ(std::stoi(lines[8].substr(10)), std::stoi(lines[5].substr(3, 5)));
  engine.send("quit\n");
  EXPECT_EQ(engine.wait(5000), 0);
}

// A skill level's shallower depth ends the search before the depth asked
// for: the summary still gives the score of the last iteration searched.
TEST(Thinking, TheSummaryScoreIsTheLastIterationsUnderASkillLevel) {
  // White a rook up: a score far from the 0 of a slot never searched.
  EngineSession engine({"-skill", "2", "-sd", "10", "4k3/pppp4/8/8/8/8/PPPP4/R3K3 w - - 0 1"});
  engine.send("go\n");
  const std::string out = readUntilSummary(engine);
  ASSERT_EQ(iterationDepths(out), (std::vector<int>{1, 2, 3})) << out;
  const std::vector<std::string> lines = splitLines(out);
  ASSERT_EQ(lines.size(), 6u) << out;
  ASSERT_TRUE(std::regex_match(lines[5], summaryLine)) << lines[5];
  EXPECT_GT(std::stoi(lines[2].substr(3, 5)), 300) << out;
  EXPECT_EQ(std::stoi(lines[5].substr(10)), std::stoi(lines[2].substr(3, 5))) << out;
  engine.send("quit\n");
  EXPECT_EQ(engine.wait(5000), 0);
}

TEST(Thinking, AnyLineStopsTheSearchAndIsThenExecuted) {
  // "?" asks for the move at once; any other line does the same and is then
  // carried out.
  for (const std::string line : {"?\n", "xboard\n"}) {
    EngineSession engine({"-sd", "40"});
    engine.send("nopost\nforce\ne2e4\ngo\n");
    usleep(300 * 1000);
    engine.send(line);
    std::string moveLine = engine.readLine(3000);
    EXPECT_TRUE(std::regex_match(moveLine, std::regex(R"(1\. \.\.\. [a-h][1-8][a-h][1-8]\n)"))) << moveLine;
    engine.send("ping 3\n");
    EXPECT_EQ(line == "?\n" ? engine.readLine(3000) : readFeatureLines(engine, 3000),
              line == "?\n" ? "pong 3\n" : featureLine)
        << line;
    engine.send("quit\n");
    EXPECT_EQ(engine.wait(5000), 0);
  }
}

TEST(Thinking, EndOfInputDuringTheSearchEndsTheProgram) {
  EngineSession engine({"-sd", "40"});
  engine.send("nopost\ngo\n");
  usleep(200 * 1000);
  engine.closeInput();
  EXPECT_EQ(engine.wait(5000), 0);
}

// Two engine processes play a whole game against each other; every move
// one prints is accepted by the other, and the game ends with a result.
TEST(Thinking, TwoEnginesPlayAGameToItsEnd) {
  EngineSession white, black;
  // Three plies a move, and at most a second: a long forced line of checks
  // can make even so shallow a search take many seconds on a busy machine.
  for (EngineSession *e : {&white, &black}) e->send("xboard\nprotover 2\nnew\nnopost\nsd 3\nst 1\n");
  white.send("go\n");  // White is to move, so the first engine plays White
  // After "protover 2" moves come as "move X".
  const std::regex moveLine(R"(move ([a-h][1-8][a-h][1-8][nbrq]?)\n)");
  const std::regex resultLine(R"((1-0|0-1|1/2-1/2) \{[^}]+\}\n)");
  EngineSession *mover = &white, *other = &black;
  std::string result;
  int plies = 0;
  while (result.empty() && plies < 600) {
    std::string line = mover->readLine(10000);
    ASSERT_FALSE(line.empty()) << "no move after " << plies << " plies";
    if (line.rfind("feature ", 0) == 0) continue;
    std::smatch m;
    if (std::regex_match(line, resultLine)) {
      result = line;
      break;
    }
    ASSERT_TRUE(std::regex_match(line, m, moveLine)) << line;
    other->send(m[1].str() + "\n");
    ++plies;
    std::swap(mover, other);
  }
  ASSERT_FALSE(result.empty()) << "no result after " << plies << " plies";
  // The engine that played the last move announced the same result after
  // its move line.
  EXPECT_EQ(other->readLine(10000), result);
  for (EngineSession *e : {&white, &black}) {
    e->send("quit\n");
    EXPECT_EQ(e->wait(5000), 0);
    EXPECT_EQ(e->err(), "");
    EXPECT_EQ(e->out().find("UNKNOWN COMMAND"), std::string::npos);
  }
}

// The bench total is the engine's signature: a change of it is a change of
// behaviour and must be stated with the new value.
TEST(Bench, SignatureAtDepthFive) {
  FILE *pipe = popen((std::string(KESTROVA_BENCH) + " 5").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  EXPECT_EQ(pclose(pipe), 0);
  std::vector<std::string> lines = splitLines(out);
  ASSERT_GE(lines.size(), 31u);
  EXPECT_EQ(lines.back().substr(0, lines.back().find(" nodes ")), "1511199") << lines.back();
}
}  // namespace
