#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/testUtil.h"

namespace {
TablesReady ready;

// The position and the whole game history, which a refused text must not touch.
struct Snapshot {
  PositionSnapshot position;
  uint64_t history[keyHistorySize];
  static Snapshot take() {
    Snapshot s;
    s.position.take();
    std::memcpy(s.history, keyHistory, sizeof s.history);
    return s;
  }
  bool operator==(const Snapshot &o) const {
    return position == o.position && std::memcmp(history, o.history, sizeof history) == 0;
  }
};

TEST(FenSetup, StartPosition) {
  ASSERT_EQ(setupFen(startFen), 1);
  EXPECT_EQ(sideSets[0], 0xffffull);
  EXPECT_EQ(sideSets[1], 0xffffull << 48);
  EXPECT_EQ(pieceSets[pawn], 0x00ff00000000ff00ull);
  EXPECT_EQ(pieceSets[enPassantPawn], 0u);
  EXPECT_EQ(kingSquare[0], 4);
  EXPECT_EQ(kingSquare[1], 60);
  EXPECT_EQ(materialScore, 0);
  EXPECT_EQ(stateFlags, 0x3c0u);
  EXPECT_EQ(sideToMove, 0);
  EXPECT_EQ(moveCounters, 0u);
  uint64_t key = 0;
  const char *backRank = "RNBQKBNR";
  for (int f = 0; f < 8; ++f) {
    int colour = 0;
    int code = pieceCodeOf(backRank[f], colour);
    key ^= zobristTable[pieceKeyIndex(0, code, f)] ^ zobristTable[pieceKeyIndex(1, code, 56 + f)];
    key ^= zobristTable[pieceKeyIndex(0, pawn, 8 + f)] ^ zobristTable[pieceKeyIndex(1, pawn, 48 + f)];
  }
  EXPECT_EQ(positionKey, key);
  EXPECT_EQ(keyHistory[0], fullKey(0));
}

TEST(FenSetup, CountersHistoryAndDefaults) {
  for (auto &k : keyHistory) k = 0x1234;
  ASSERT_EQ(setupFen("8/8/8/8/8/8/8/K6k b - - 50 40"), 1);
  EXPECT_EQ(sideToMove, 1);
  EXPECT_EQ(kingSquare[0], 0);
  EXPECT_EQ(kingSquare[1], 7);
  EXPECT_EQ(stateFlags, 0u);
  EXPECT_EQ(moveCounters, 50u * 2048 + 79);
  for (int i = 0; i < 79; ++i) ASSERT_EQ(keyHistory[i], 0u) << i;
  EXPECT_EQ(keyHistory[79], fullKey(1));

  ASSERT_EQ(setupFen("4k3/8/8/8/8/8/8/4K3 b - - 5 30"), 1);
  EXPECT_EQ(moveCounters, 10299u);

  ASSERT_EQ(setupFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"), 1);
  EXPECT_EQ(stateFlags, 0x3c0u | 20);

  ASSERT_EQ(setupFen("4k3/8/8/8/8/8/8/4K3 w"), 1);
  EXPECT_EQ(stateFlags, 0u);
  EXPECT_EQ(moveCounters, 0u);
  ASSERT_EQ(setupFen("4k3/8/8/8/8/8/8/4K3 b"), 1);
  EXPECT_EQ(moveCounters, 1u);
}

// A huge move number must keep the history index inside keyHistory with
// room for the search, while the game's move count is kept.
TEST(FenSetup, LargeMoveNumbersStayInsideHistory) {
  ASSERT_EQ(setupFen("4k3/8/8/8/8/8/8/4K3 b - - 99999999 5000"), 1);
  uint32_t index = moveCounters & historyIndexMask;
  EXPECT_LE(index, 1025u);
  EXPECT_EQ(index & 1, 1u);
  EXPECT_EQ(historyOffset + index, 2u * 4999 + 1);
  EXPECT_EQ(fullMovesDone(), 4999);
  EXPECT_GE(moveCounters >> 11, 100u);
  EXPECT_LT(moveCounters >> 11, 1u << 21);
  ASSERT_EQ(setupFen("4k3/8/8/8/8/8/8/4K3 w - - -5 -3"), 1);
  EXPECT_EQ(moveCounters, 0u);
  EXPECT_EQ(historyOffset, 0u);
}

TEST(FenSetup, RefusedTextLeavesPositionUntouched) {
  const char *refused[] = {
      "",
      "   ",
      "4k3/8/8/8/8/8/8/4K3",                   // no side letter
      "4k3/8/8/8/8/8/8/8/4K3 w",               // nine ranks
      "4k3/9/8/8/8/8/8/4K3 w",                 // no such digit
      "4k3/8/8/8/8/8/8/4K4 w",                 // nine squares in a rank
      "4k3/8/8/8/8/8/8/4K2PP w",               // a piece past the h-file
      "4k3/8/8/8/8/8/8/4Kx2 w",                // no piece letter
      "4k3/8/8/8/8/8/8/4K.2 w",                // the en-passant code is no piece
      "4k3/8/8/8/8/8/8/8 w",                   // no White king
      "4k3/8/8/8/8/8/8/3KK3 w",                // two White kings
      "4k3/8/8/8/8/8/8/4K2k w",                // two Black kings
      "4k3/8/8/8/NNNN4/NNNNNNNN/PPPP4/4K3 w",  // seventeen White pieces
      "4k3/8/8/8/8/P7/PPPPPPPP/4K3 w",         // nine White pawns
      "4k3/8/8/8/8/8/8/P3K3 w",                // pawn on the first rank
      "p3k3/8/8/8/8/8/8/4K3 w",                // pawn on the last rank
      "4k3/8/8/8/8/8/8/K3R3 w",                // Black not to move, in check
      "4k3/8/8/8/8/8/3p4/4K3 b",               // White not to move, in check
  };
  for (const char *text : refused) {
    ASSERT_EQ(setupFen("r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 7 20"), 1);
    Snapshot before = Snapshot::take();
    EXPECT_EQ(setupFen(text), 0) << '"' << text << '"';
    EXPECT_TRUE(Snapshot::take() == before) << '"' << text << '"';
  }
  std::string longBoard(300, '1');
  EXPECT_EQ(setupFen((longBoard + " w").c_str()), 0);
}

TEST(FenSetup, InconsistentRightsAndEnPassantAreDropped) {
  struct Case {
    const char *fen;
    uint32_t flags;
    const char *dropped = "";  // the castling letters that were dropped
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 0x3c0},
      {"r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1", 0x300 | 0x80, "K"},  // no rook on h1
      {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", 0x280, "KQ"},       // White king not on e1
      {"1r2k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 0x1c0, "q"},       // no rook on a8
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq- - 0 1", 0x3c0},            // other letters ignored
      {"4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", 0x40, "Qkq"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w HAk - 0 1", 0x80, "HA"},  // files name rooks only in Chess960
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 43},            // a real en-passant square
      {"4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", 0},             // wrong rank for Black to move
      {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", 0},              // no pawn passed over it
      {"4k3/3p4/8/3pP3/8/8/8/4K3 w - d6 0 1", 0},           // origin square occupied
      {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", 0},           // the square itself occupied
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", 19},            // Black to move
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d9 0 1", 0},             // no such square
      // The pawn's advance would have been made with White in check from c8,
      // and taking it en passant would expose the king on h3.
      {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/RNBQBRNK/8/8 w kq f6 0 3", 0x280},
      {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/RNBQBRN1/7K/8 w kq f6 0 3", 0x280 | 45},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(setupFen(c.fen), 1) << c.fen;
    EXPECT_EQ(stateFlags, c.flags) << c.fen;
    EXPECT_STREQ(droppedCastlingLetters, c.dropped) << c.fen;
  }
  // A refused text leaves the letters of the position in use.
  ASSERT_EQ(setupFen("4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1"), 1);
  ASSERT_EQ(setupFen("4k3/8/8/8/8/8/8/4K2K w KQkq - 0 1"), 0);
  EXPECT_STREQ(droppedCastlingLetters, "Qkq");
}

// Under chess960 a right names its rook: by file letter, or K and Q for
// the outermost rook on that side of the king. Each case gives the rights
// and the rook squares they lead to (-1: no right on that wing).
TEST(FenSetup, Chess960CastlingRooks) {
  struct Case {
    const char *fen;
    uint32_t flags;
    int rooks[2][2];  // [side][queen side, king side]
    const char *dropped = "";
  } cases[] = {
      {"bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1", 0x3c0, {{5, 7}, {61, 63}}},
      {"bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1", 0x3c0, {{5, 7}, {61, 63}}},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", 0x3c0, {{0, 7}, {56, 63}}},
      // Two rooks beside the king on one side: K is the outer, G the inner.
      {"4k3/8/8/8/8/8/8/5KRR w K - 0 1", 0x40, {{-1, 7}, {-1, -1}}},
      {"4k3/8/8/8/8/8/8/5KRR w G - 0 1", 0x40, {{-1, 6}, {-1, -1}}},
      // The first letter for a wing counts (another for the same rook says
      // nothing new); a letter on the king's file, or with no rook on its
      // square, is dropped.
      {"4k3/8/8/8/8/8/8/5KRR w GH - 0 1", 0x40, {{-1, 6}, {-1, -1}}, "H"},
      {"4k3/8/8/8/8/8/8/5KRR w KHk - 0 1", 0x40, {{-1, 7}, {-1, -1}}, "k"},
      {"4k3/8/8/8/8/8/8/R4KR1 w FAC - 0 1", 0x100, {{0, -1}, {-1, -1}}, "FC"},
      // A king off its back rank keeps no right.
      {"r3k2r/8/8/8/8/8/4K3/R6R w KQkq - 0 1", 0x280, {{-1, -1}, {56, 63}}, "KQ"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 0x3c0, {{0, 7}, {56, 63}}},
  };
  chess960 = true;
  for (const Case &c : cases) {
    ASSERT_EQ(setupFen(c.fen), 1) << c.fen;
    EXPECT_EQ(stateFlags, c.flags) << c.fen;
    EXPECT_STREQ(droppedCastlingLetters, c.dropped) << c.fen;
    for (int side = 0; side < 2; ++side)
      for (int wing = 0; wing < 2; ++wing)
        if (c.rooks[side][wing] >= 0) {
          EXPECT_EQ(castlingSetUp.paths[side][wing].rookFrom, c.rooks[side][wing])
              << c.fen << " side " << side;
        }
  }
  chess960 = false;
  // The standard rule reads no letter and keeps a right only with the king
  // on e1 or e8 and the rook in its corner.
  ASSERT_EQ(setupFen("bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1"), 1);
  EXPECT_EQ(stateFlags, 0u);
  EXPECT_STREQ(droppedCastlingLetters, "HFhf");
  ASSERT_EQ(setupFen("bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1"), 1);
  EXPECT_EQ(stateFlags, 0u);
  EXPECT_STREQ(droppedCastlingLetters, "KQkq");
}

// What a castling crosses, worked out at the set-up: the rook of b1 with
// the king on c1 may shield c1 from a1 and is lifted for the tests; a
// corner rook never is.
TEST(FenSetup, Chess960CastlingPaths) {
  chess960 = true;
  ASSERT_EQ(setupFen("4k3/8/8/8/8/8/8/qRK4R w HB - 0 1"), 1);
  chess960 = false;
  const CastlingPath &queenSide = castlingSetUp.paths[0][0], &kingSide = castlingSetUp.paths[0][1];
  EXPECT_EQ(queenSide.kingCrosses, squares({"c1"}));
  EXPECT_EQ(queenSide.mustBeEmpty, squares({"d1"}));
  EXPECT_EQ(queenSide.rookFromTo, squares({"b1", "d1"}));
  EXPECT_TRUE(queenSide.liftRook);
  EXPECT_EQ(kingSide.kingCrosses, squares({"d1", "e1", "f1", "g1"}));
  EXPECT_EQ(kingSide.mustBeEmpty, squares({"d1", "e1", "f1", "g1"}));
  EXPECT_FALSE(kingSide.liftRook);
  // Only the rook's starting squares take rights away when left or taken.
  EXPECT_EQ(castlingSetUp.keepMask[sq("b1")], 0x3ffu & ~castleWhiteQueen);
  EXPECT_EQ(castlingSetUp.keepMask[sq("a1")], 0x3ffu);
  EXPECT_EQ(castlingSetUp.keepMask[sq("h1")], 0x3ffu & ~castleWhiteKing);
}

TEST(FenSetup, PieceCodeOf) {
  const char *letters = "PNKBRQpnkbrq";
  const int codes[] = {1, 2, 3, 5, 6, 7, 1, 2, 3, 5, 6, 7};
  for (int i = 0; i < 12; ++i) {
    int colour = 7;
    EXPECT_EQ(pieceCodeOf(letters[i], colour), codes[i]) << letters[i];
    EXPECT_EQ(colour, i < 6 ? 0 : 1) << letters[i];
  }
  int colour = 7;
  EXPECT_EQ(pieceCodeOf('x', colour), 0);
  EXPECT_EQ(colour, 7);
  EXPECT_EQ(pieceCodeOf('.', colour), 4);
  EXPECT_EQ(colour, 0);
}
}  // namespace
