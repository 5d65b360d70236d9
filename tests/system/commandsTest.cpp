// The command interpreter's exact replies where a transcript file cannot
// hold the case (tests/data/transcripts has the others): generated long
// lines, input without a last newline, and one case run many ways.
#include <string>

#include "tests/system/systemTestUtil.h"

namespace {

TEST(EngineCommands, LineTooLongForACommandIsRefusedWhole) {
  // A line of 254 characters or more, its newline counted, gets one reply
  // that shows its first 254; nothing of its tail runs, and the lines after
  // it do. The second line here would quit, the third play e2e4 (which the
  // fourth then plays legally), had their tails been taken as commands.
  const std::string filler(254, 'z');
  const std::string fits(253, 'f');
  EngineRun run = runEngine({}, "force\n" + filler + "xboard\n" + filler + "quit\n" + filler + "e2e4\n" +
                                    "e2e4\n" + fits + "\n" + filler + "\nping 3\n");
  EXPECT_EQ(run.out, "UNKNOWN COMMAND: " + filler + "\n" + "UNKNOWN COMMAND: " + filler + "\n" +
                         "UNKNOWN COMMAND: " + filler + "\n" + unknown(fits + "\n") +
                         "UNKNOWN COMMAND: " + filler + "\n" + "pong 3\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(EngineCommands, EndOfInputEndsTheProgramWithoutRepeatingTheLastLine) {
  // The last line has no newline; run again it would be an illegal move.
  EngineRun run = runEngine({}, "force\ne2e4");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);

  EngineRun empty = runEngine({}, "");
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.status, 0);
}

// After "variant fischerandom" the rook's file letter (Shredder-FEN, as
// python-chess sends it) or Q for the outermost rook (X-FEN, as cutechess
// sends it) sets up the right; the king on b1 castles with the rook that
// crosses its square, which mates, and the engine writes it in SAN. "new"
// or "variant normal" goes back to standard chess, where the letter is no
// right (and is said to be dropped) and O-O-O is the king's step to c1.
TEST(EngineCommands, FischerandomCastlingIsReadAndWrittenInSan) {
  for (const char *rights : {"A", "Q"}) {
    const std::string setup = "new\nvariant fischerandom\nforce\nsetboard 2rkr3/2p1p3/8/8/8/8/8/RK6 w " +
                              std::string(rights) + " - 0 1\n";
    EngineRun run = runEngine({}, "xboard\nprotover 2\n" + setup + "sd 1\nnopost\ngo\n");
    EXPECT_EQ(run.out, featureLine + "move O-O-O\n1-0 {White mates}\n") << rights;
    for (const char *castling : {"O-O-O", "b1a1", "0-0-0"}) {
      run = runEngine({}, setup + castling + "\nquit\n");
      EXPECT_EQ(run.out, std::string(castling) == "0-0-0" ? unknown("0-0-0\n") : "1-0 {White mates}\n")
          << castling;
    }
    for (const char *standard : {"new\nforce\n", "variant normal\n"}) {
      run = runEngine({},
                      setup + standard + "setboard 2rkr3/2p1p3/8/8/8/8/8/RK6 w A - 0 1\nb1a1\nO-O-O\nquit\n");
      EXPECT_EQ(run.out, "telluser castling rights dropped: A\n" + unknown("b1a1\n")) << standard;
      EXPECT_EQ(run.err, "Illegal move: b1a1\n\n");
    }
  }
}

}  // namespace
