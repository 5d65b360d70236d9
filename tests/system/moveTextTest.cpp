// Move text through the command reader: the exact messages, and moves that
// are checked by a follow-up that is legal only if they were played as read.
#include <string>

#include "tests/system/systemTestUtil.h"

namespace {

TEST(EngineMoveText, CastlingTextIsRewrittenAndLosesItsNewline) {
  EngineRun run = runEngine({}, "force\nO-O\ne4\nO-O-O+\nquit\n");
  EXPECT_EQ(run.out, unknown("Kg1") + unknown("Kc8"));
  EXPECT_EQ(run.err, "Illegal move: Kg1\nIllegal move: Kc8\n");
}

TEST(EngineMoveText, ZerosAreNoMovesAtAll) {
  EngineRun run = runEngine({}, "force\n0-0\nZ4\ne9\ni2i4\nquit\n");
  EXPECT_EQ(run.out, unknown("0-0\n") + unknown("Z4\n") + unknown("e9\n") + unknown("i2i4\n"));
  EXPECT_EQ(run.err, "");
}

struct PlayedCase {
  const char *name;
  std::string lines;  // after "force"; none may be refused
};

void PrintTo(const PlayedCase &c, std::ostream *os) { *os << c.name; }

class MoveTextPlays : public ::testing::TestWithParam<PlayedCase> {};

TEST_P(MoveTextPlays, EveryLineIsAccepted) {
  EngineRun run = runEngine({}, "force\n" + GetParam().lines + "quit\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

// The last move of each line is legal only if the text before it was read
// as the move named in the case. The black h-pawn keeps a knight or bishop
// promotion from being a draw by material.
INSTANTIATE_TEST_SUITE_P(
    Forms, MoveTextPlays,
    ::testing::Values(PlayedCase{"PawnSan", "e4\na6\ne4e5\n"}, PlayedCase{"PawnWithLetter", "Pe4\na6\ne5\n"},
                      PlayedCase{"KnightSan", "Nf3\na6\nf3g5\n"},
                      PlayedCase{"KnightLong", "Ng1f3\na6\nNg5\n"},
                      PlayedCase{"CaptureBothWays", "e4\nd5\nexd5\nc6\nd5c6\n"},
                      PlayedCase{"CaptureWithoutSign", "e4\nd5\ned5\nc6\ndxc6\n"},
                      PlayedCase{"FileHint", "d4\nd5\nNf3\na6\nNbd2\na5\nf3e5\n"},
                      PlayedCase{"RankHint", "d4\nd5\nNf3\na6\nN1d2\na5\nf3e5\n"},
                      PlayedCase{"CastlingShort", "e4\ne5\nNf3\nNc6\nBc4\nBc5\nO-O\nNf6\nf1e1\n"},
                      PlayedCase{"CastlingByKingMove", "e4\ne5\nNf3\nNc6\nBc4\nBc5\ne1g1\nNf6\nRe1\n"},
                      PlayedCase{"PromotionSan", "setboard k7/4P3/8/8/8/8/8/K7 w - - 0 1\ne8=Q\na8a7\nQe3\n"},
                      PlayedCase{"PromotionLetter",
                                 "setboard k7/4P2p/8/8/8/8/8/K7 w - - 0 1\ne7e8n\na8a7\nNd6\n"},
                      PlayedCase{"PromotionWithoutLetterIsBishop",
                                 "setboard k7/4P2p/8/8/8/8/8/K7 w - - 0 1\ne7e8\na8a7\nBh5\n"}),
    [](const ::testing::TestParamInfo<PlayedCase> &instance) { return std::string(instance.param.name); });

}  // namespace
