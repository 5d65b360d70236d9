// Game results where a transcript cannot say it (tests/data/transcripts has
// the rest): the engine's silence until go, and a set-up from the command line.
#include <string>

#include "tests/system/systemTestUtil.h"

namespace {

TEST(Results, NoThinkingAfterTheOpponentEndedTheGame) {
  // The engine plays Black; White's capture draws the game, so although
  // Black is to move the engine stays silent until "go".
  EngineSession engine;
  engine.send("new\nsd 1\nsetboard 7k/8/8/8/8/8/1r6/KB6 w - - 0 1\na1b2\nxboard\n");
  ASSERT_TRUE(engine.waitFor(featureLine, 10000));
  EXPECT_EQ(engine.out(), "1/2-1/2 {Insufficient material}\n" + featureLine);
  engine.send("go\n");
  std::string reply = readUntilSummary(engine);
  EXPECT_NE(reply.find("\n1. ... h8"), std::string::npos) << reply;
  engine.send("quit\n");
  EXPECT_EQ(engine.wait(10000), 0);
}

TEST(Results, GoInAPositionWithoutMovesPlaysNothing) {
  EngineSession engine;
  engine.send("force\nf2f3\ne7e5\ng2g4\nd8h4\ngo\nxboard\n");
  ASSERT_TRUE(engine.waitFor(featureLine, 10000));
  EXPECT_EQ(engine.out(), "0-1 {Black mates}\n" + featureLine);
  engine.send("quit\n");
  EXPECT_EQ(engine.wait(10000), 0);
}

// A position set up finished gets its result at "go" (the transcripts
// FinishedSetUp*), also when it is the command line's position, as for
// analysis: the engine waits for go.
TEST(Results, FinishedPositionFromTheCommandLineIsAnnouncedAtGo) {
  EngineRun run = runEngine({"-sd", "3", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}, "force\ngo\nping 1\nquit\n");
  EXPECT_EQ(run.out, "1/2-1/2 {Stalemate}\npong 1\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

}  // namespace
