// Move text read straight into move words: which legal move a text picks.
#include <string>

#include "tests/protocol/gameControlTestUtil.h"

namespace {

class MoveText : public GameControlTest {
 protected:
  // Parses the text for the side to move; returns the move word (0 when
  // refused) and what went to standard error.
  static Move parse(const std::string &text, std::string &err, int &result) {
    char buffer[lineBufferSize] = {};
    text.copy(buffer, lineBufferSize - 1);
    Move slot = 0xdead;
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    result = parseMove(buffer, sideToMove, &slot);
    testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    return slot;
  }
  static Move parse(const std::string &text) {
    std::string err;
    int result = 0;
    return parse(text, err, result);
  }
};

struct ParseCase {
  const char *fen;
  const char *text;
  const char *move;  // the move played, in coordinates
};

TEST_F(MoveText, EachFormPicksItsMove) {
  const char *afterE4D5 = "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2";
  const char *twoKnights = "rnbqkbnr/ppp1pppp/8/3p4/3P4/5N2/PPP1PPPP/RNBQKB1R w KQkq - 0 3";
  const char *pawnOnE7 = "k7/4P2p/8/8/8/8/8/K7 w - - 0 1";
  const char *castling = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
  const char *castlingBlack = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1";
  const ParseCase cases[] = {
      {startFen, "e2e4", "e2e4"},
      {startFen, "e4", "e2e4"},
      {startFen, "Pe4", "e2e4"},
      {startFen, "e3\n", "e2e3"},
      {startFen, "Nf3", "g1f3"},
      {startFen, "Ng1f3", "g1f3"},
      {startFen, "g1f3", "g1f3"},
      {startFen, "Nf3+", "g1f3"},
      {startFen, "Nxf3", "g1f3"},  // capture signs are not compared
      {startFen, "Nc3", "b1c3"},
      {afterE4D5, "exd5", "e4d5"},
      {afterE4D5, "ed5", "e4d5"},
      {afterE4D5, "e4d5", "e4d5"},
      {afterE4D5, "Pexd5", "e4d5"},
      {twoKnights, "Nbd2", "b1d2"},
      {twoKnights, "N1d2", "b1d2"},
      {twoKnights, "N1xd2", "b1d2"},
      {twoKnights, "Nfd2", "f3d2"},
      {twoKnights, "N3d2", "f3d2"},
      // Without a hint the last of the generator's matches wins: it lists
      // the knights lowest square first, so the one on f3.
      {twoKnights, "Nd2", "f3d2"},
      {pawnOnE7, "e7e8q", "e7e8q"},
      {pawnOnE7, "e7e8Q", "e7e8q"},
      {pawnOnE7, "e8=Q", "e7e8q"},
      {pawnOnE7, "e8=N+", "e7e8n"},
      {pawnOnE7, "e7e8n", "e7e8n"},
      {pawnOnE7, "e7e8r", "e7e8r"},
      // No letter: the four promotions come queen, knight, rook, bishop.
      {pawnOnE7, "e7e8", "e7e8b"},
      {pawnOnE7, "e8", "e7e8b"},
      {pawnOnE7, "e8=", "e7e8b"},
      {castling, "O-O", "e1g1"},
      {castling, "O-O-O", "e1c1"},
      {castling, "O-O+\n", "e1g1"},
      {castling, "e1g1", "e1g1"},
      {castling, "Kg1", "e1g1"},
      {castlingBlack, "O-O", "e8g8"},
      {castlingBlack, "O-O-O", "e8c8"},
  };
  for (const ParseCase &c : cases) {
    setUp(c.fen);
    std::string err;
    int result = -9;
    Move move = parse(c.text, err, result);
    EXPECT_EQ(moveText(move), c.move) << c.fen << " " << c.text;
    EXPECT_EQ(result, resultGoesOn) << c.text;
    EXPECT_EQ(err, "") << c.text;
    // Played on the board: the other side is to move.
    EXPECT_EQ(sideToMove, c.fen == castlingBlack ? 0 : 1) << c.text;
  }
}

// Castling as king takes own rook: always where the king does not move two
// files (f1 beside g1 empty, where f1g1 is also a plain king move), and under
// chess960 for every castling, the standard king's move still read there.
TEST_F(MoveText, Chess960CastlingTexts) {
  const char *kingOnF1 = "4k3/8/8/8/8/8/8/1R3K1R w HB - 0 1";
  const char *standard = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
  struct Case {
    const char *fen;
    bool chess960;
    const char *text;
    const char *move;  // as formatMove writes it under that setting; "" when refused
    bool castling;
  } cases[] = {
      {kingOnF1, true, "f1h1", "f1h1", true},   {kingOnF1, true, "O-O", "f1h1", true},
      {kingOnF1, true, "O-O-O", "f1b1", true},  {kingOnF1, true, "f1b1", "f1b1", true},
      {kingOnF1, true, "f1g1", "f1g1", false},  {kingOnF1, true, "Kg1", "f1g1", false},
      {kingOnF1, true, "f1c1", "", false},      {kingOnF1, false, "f1h1", "f1h1", true},
      {kingOnF1, false, "f1g1", "f1g1", false}, {standard, true, "e1h1", "e1h1", true},
      {standard, true, "e1g1", "e1h1", true},   {standard, true, "e1a1", "e1a1", true},
      {standard, true, "O-O-O", "e1a1", true},  {standard, false, "e1h1", "", false},
      {standard, false, "e1g1", "e1g1", true},
  };
  for (const Case &c : cases) {
    chess960 = true;  // the rights of the set-up; the text then follows the setting
    setUp(c.fen);
    chess960 = c.chess960;
    std::string err;
    int result = 0;
    Move move = parse(c.text, err, result);
    EXPECT_EQ(move ? moveText(move) : "", c.move) << c.fen << " " << c.text << " chess960 " << c.chess960;
    EXPECT_EQ(move && isCastling(move), c.castling) << c.fen << " " << c.text;
  }
}

TEST_F(MoveText, RefusedTextLeavesThePositionAlone) {
  struct RefusedCase {
    const char *fen;
    const char *text;
    const char *err;  // "" when the text is no move at all
  };
  const char *bareKings = "k7/8/8/8/8/8/8/K7 w - - 0 1";
  const RefusedCase cases[] = {
      {startFen, "e2e5\n", "Illegal move: e2e5\n\n"},
      {startFen, "e5", "Illegal move: e5\n"},
      {startFen, "Nd2", "Illegal move: Nd2\n"},
      {startFen, "Ke2", "Illegal move: Ke2\n"},
      {startFen, "e7e5", "Illegal move: e7e5\n"},    // not White's piece
      {startFen, "e2e4k", "Illegal move: e2e4k\n"},  // a king is no promotion
      // The rewritten castling text is reported, without the newline.
      {startFen, "O-O\n", "Illegal move: Kg1\n"},
      {startFen, "O-O-O\n", "Illegal move: Kc1\n"},
      {bareKings, "a1a1", "Illegal move: a1a1\n"},
      {startFen, "0-0\n", ""},
      {startFen, "?\n", ""},
      {startFen, "\n", ""},
      {startFen, "", ""},
      {startFen, "Xe4", ""},  // a capital that is no piece letter
      {startFen, "e", ""},
      {startFen, "e9", ""},
      {startFen, "i4", ""},
      {startFen, "e2e", ""},
      {startFen, "e2e9", ""},
      {startFen, "e2-e4", "Illegal move: e2-e4\n"},  // the dash ends the text
      {startFen, "exx4", ""},
  };
  for (const RefusedCase &c : cases) {
    setUp(c.fen);
    uint64_t key = positionKey;
    std::string err;
    int result = 0;
    EXPECT_EQ(parse(c.text, err, result), 0u) << c.text;
    EXPECT_EQ(result, resultNone) << c.text;
    EXPECT_EQ(err, c.err) << c.text;
    EXPECT_EQ(positionKey, key) << c.text;
    EXPECT_EQ(sideToMove, 0) << c.text;
  }
}

TEST_F(MoveText, MovesAreOnlyTakenForTheSideToMove) {
  std::string err;
  int result = 0;
  char text[] = "e7e5";
  Move slot = 1;
  testing::internal::CaptureStderr();
  result = parseMove(text, 1, &slot);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, resultNone);
  EXPECT_EQ(slot, 0u);
  EXPECT_EQ(err, "Illegal move: e7e5\n");
  EXPECT_EQ(sideToMove, 0);
}

TEST_F(MoveText, PrintedInCoordinates) {
  setUp("k7/4P2p/8/8/8/8/8/K7 w - - 0 1");
  Move promotion = parse("e8=Q");
  setUp(startFen);
  Move knight = parse("Nf3");
  testing::internal::CaptureStdout();
  printMove(promotion);
  printMove(knight);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "e7e8qg1f3");
  char text[6] = "xxxxx";
  formatMove(knight, text);
  EXPECT_STREQ(text, "g1f3");
  // In Chess960 the xboard move line writes castling in SAN; the coordinate
  // form is king takes own rook.
  chess960 = true;
  setUp("4k3/8/8/8/8/8/8/1R3K1R w HB - 0 1");
  Move shortCastling = parse("O-O");
  setUp("4k3/8/8/8/8/8/8/1R3K1R w HB - 0 1");
  Move longCastling = parse("O-O-O");
  testing::internal::CaptureStdout();
  printMove(shortCastling);
  printMove(longCastling);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "O-OO-O-O");
  formatMove(longCastling, text);
  EXPECT_STREQ(text, "f1b1");
}

}  // namespace
