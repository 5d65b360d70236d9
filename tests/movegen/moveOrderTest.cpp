// The order of a generated list is the search's default move order and
// decides which move a text matches, so the lists are compared whole.
#include "tests/movegen/movegenTestUtil.h"

namespace {

struct OrderCase {
  const char *name;
  const char *fen;
  Generator generator;
  const char *moves;
  int result;
};

const OrderCase orderCases[] = {
    {"initialPosition", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", generateMoves,
     "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 b1a3 b1c3 g1f3 g1h3",
     0},
    {"initialPositionCaptures", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", generateCaptures,
     "", 0},
    {"blackDoubleAdvanceFirst", "4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", generateMoves,
     "e8d7 e8f7 e8d8 e8f8 e7e5 e7e6", 0},
    {"promotionOrder", "r6k/1P6/8/8/8/8/8/4K3 w - - 0 1", generateMoves,
     "e1d1 e1f1 e1d2 e1e2 e1f2 b7a8q b7a8n b7a8r b7a8b b7b8q b7b8n b7b8r b7b8b", 0},
    {"promotionCapturesQueenOnly", "r6k/1P6/8/8/8/8/8/4K3 w - - 0 1", generateCaptures, "b7a8q b7b8q", 0},
    {"pinnedBishopOnItsLine", "4k3/8/8/b7/8/8/3B4/4K3 w - - 0 1", generateMoves,
     "e1d1 e1f1 e1e2 e1f2 d2a5 d2c3 d2b4", 0},
    {"pinnedKnightStays", "4k3/8/8/b7/8/8/3N4/4K3 w - - 0 1", generateMoves, "e1d1 e1f1 e1e2 e1f2", 0},
    {"pinnedKnightCannotCapture", "4k3/8/8/b7/8/1p6/3N4/4K3 w - - 0 1", generateCaptures, "", 0},
    {"pinnedRookTakesPinnerOnly", "4r2k/8/8/8/4R3/8/8/4K3 w - - 0 1", generateCaptures, "e4e8", 0},
    {"castlingAfterItsRook", "4k3/8/8/8/8/8/b7/R3K3 w Q - 0 1", generateMoves,
     "e1d1 e1f1 e1d2 e1e2 e1f2 a1a2 a1b1 a1c1 a1d1 e1c1", 0},
    {"noCastlingThroughAttackedSquare", "4k3/8/8/8/8/7b/8/4K2R w K - 0 1", generateMoves,
     "e1d1 e1d2 e1e2 e1f2 h1h3 h1f1 h1g1 h1h2", 0},
    {"noCastlingWithBlockedPath", "4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", generateMoves,
     "e1d1 e1f1 e1d2 e1e2 e1f2 b1d2 b1a3 b1c3 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8", 0},
    {"blackQueenSideRookFirst", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", generateMoves,
     "e8d7 e8e7 e8f7 e8d8 e8f8 a8a1 a8a2 a8a3 a8a4 a8a5 a8a6 a8a7 a8b8 a8c8 a8d8 e8c8 "
     "h8h1 h8h2 h8h3 h8h4 h8h5 h8h6 h8h7 h8f8 h8g8 e8g8",
     0},
    // e2 is refused: the rook sees it through e1 once the king has gone.
    {"evasionOrder", "4r2k/8/8/R7/8/2N5/8/4K3 w - - 0 1", generateMoves, "e1d1 e1f1 e1d2 e1f2 c3e2 c3e4 a5e5",
     1},
    {"evasionOrderFromCaptures", "4r2k/8/8/R7/8/2N5/8/4K3 w - - 0 1", generateCaptures,
     "e1d1 e1f1 e1d2 e1f2 c3e2 c3e4 a5e5", 1},
    {"enPassantEvasionAfterKingMoves", "4k3/8/8/1Pp5/3K4/8/8/8 w - c6 0 1", generateMoves,
     "d4c5 d4c3 d4d3 d4e3 d4c4 d4e4 d4d5 d4e5 b5c6", 1},
    {"doubleCheckOnlyKing", "4r2k/8/8/8/8/R2n4/8/4K3 w - - 0 1", generateMoves, "e1d1 e1f1 e1d2", 2},
    {"promotingCaptureOfChecker", "7r/6P1/8/8/8/8/k7/7K w - - 0 1", generateMoves,
     "h1g1 h1g2 g7h8q g7h8n g7h8r g7h8b", 1},
    {"checkAlongLongDiagonal", "7K/8/8/8/8/8/R7/b3k3 w - - 0 1", generateMoves, "h8h7 h8g8 a2a1 a2b2", 1},
    {"checkAlongLongDiagonalFromH8", "4k2b/8/8/8/8/8/7R/K7 w - - 0 1", generateMoves, "a1b1 a1a2 h2h8 h2b2",
     1},
    {"checkmate", "R5k1/5ppp/8/8/8/8/8/4K3 b - - 0 1", generateMoves, "", 1},
    {"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", generateMoves, "", 0},
};

void PrintTo(const OrderCase &c, std::ostream *os) { *os << c.name << " (" << c.fen << ")"; }

class MoveOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(MoveOrder, ListAndResult) {
  const OrderCase &c = GetParam();
  ASSERT_TRUE(setPosition(c.fen));
  int result = generateFor(c.generator, sideToMove, 0);
  EXPECT_EQ(listText(0), c.moves);
  EXPECT_EQ(result, c.result);
}

INSTANTIATE_TEST_SUITE_P(Examples, MoveOrder, ::testing::ValuesIn(orderCases),
                         [](const auto &instance) { return std::string(instance.param.name); });

// Two pawns leave the rank at once in an en-passant capture; the pin sets do
// not see the rank that opens. A pin along the capture's own diagonal keeps
// it legal, any other pin forbids it.
TEST(EnPassant, PinsAndRankExposure) {
  struct Case {
    const char *fen;
    const char *move;
    bool listed;
  } cases[] = {
      {"8/8/8/r1pPK3/8/8/8/7k w - c6 0 1", "d5c6", false},
      {"8/8/r7/2pPK3/8/8/8/7k w - c6 0 1", "d5c6", true},
      {"8/8/8/KPp4r/8/8/8/4k3 w - c6 0 1", "b5c6", false},
      {"4k3/8/8/q2pP2K/8/8/8/8 w - d6 0 1", "e5d6", false},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", true},
      {"4k3/2b5/8/3pP3/8/8/7K/8 w - d6 0 1", "e5d6", true},
      {"4k3/6b1/8/3pP3/8/8/1K6/8 w - d6 0 1", "e5d6", false},
      {"4r2k/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", false},
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "e4d3", true},
      {"8/8/8/8/k2Pp2Q/8/8/4K3 b - d3 0 1", "e4d3", false},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(setPosition(c.fen));
    for (Generator g : {generateMoves, generateCaptures}) {
      generateFor(g, sideToMove, 0);
      Move found = 0;
      for (int i = 0; i < moveCount[0]; ++i)
        if (moveText(moveLists[0][i]) == c.move) found = moveLists[0][i];
      EXPECT_EQ(found != 0, c.listed) << c.fen << (g == generateMoves ? " (moves)" : " (captures)");
      if (found) {
        EXPECT_EQ(moveCaptured(found), enPassantPawn) << c.fen;
      }
    }
  }
}

// The words themselves, as the hash tables and the book store them.
TEST(MoveWord, GeneratedEncodings) {
  struct Case {
    const char *fen;
    Move word;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0x870c},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0x10546},
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 0x18084},
      {"4k2r/8/8/8/8/8/8/4K3 b k - 0 1", 0x58fbc},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 0x208ae4},
      {"r6k/1P6/8/8/8/8/8/4K3 w - - 0 1", 0x30fe31},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(setPosition(c.fen));
    generateFor(generateMoves, sideToMove, 0);
    EXPECT_TRUE(listContains(0, c.word)) << c.fen << " " << std::hex << c.word;
  }
}

// The d2 knight could block on e4, but the a5 bishop pins it; only the
// free rook answers the check besides the king.
TEST(Evasions, PinnedPiecesDoNotAnswer) {
  ASSERT_TRUE(setPosition("4r2k/8/8/b7/8/R7/3N4/4K3 w - - 0 1"));
  EXPECT_EQ(generateFor(generateMoves, 0, 0), 1);
  EXPECT_EQ(listText(0), "e1d1 e1f1 e1f2 a3e3");
}

}  // namespace
