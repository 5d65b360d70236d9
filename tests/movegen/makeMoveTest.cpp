#include "tests/movegen/movegenTestUtil.h"

namespace {

// Plays a move for the side to move and hands the turn over, as a game does.
void play(const char *text) {
  Move m = requireLegalMove(text);
  makeMove(m, sideToMove);
  sideToMove ^= 1;
}

int halfMoveClock() { return static_cast<int>(moveCounters >> 11); }
int historyIndex() { return static_cast<int>(moveCounters & historyIndexMask); }

uint64_t keyFromScratch() {
  uint64_t key = 0;
  for (int side = 0; side < 2; ++side)
    for (int code = 1; code < 8; ++code)
      for (Bitboard set = pieceSets[code] & sideSets[side]; set;)
        key ^= zobristTable[pieceKeyIndex(side, code, popLowestBit(set))];
  return key;
}

int32_t materialFromScratch() {
  int32_t total = 0;
  for (int code = 1; code < 8; ++code)
    total += pieceValue[code] *
             (std::popcount(pieceSets[code] & sideSets[0]) - std::popcount(pieceSets[code] & sideSets[1]));
  return total;
}

::testing::AssertionResult boardConsistent() {
  if (sideSets[0] & sideSets[1]) return ::testing::AssertionFailure() << "sides overlap";
  Bitboard all = 0;
  for (int code : {1, 2, 3, 5, 6, 7}) {
    if (all & pieceSets[code]) return ::testing::AssertionFailure() << "piece sets overlap";
    all |= pieceSets[code];
  }
  if (all != (sideSets[0] | sideSets[1]) || pieceSets[0] || pieceSets[4])
    return ::testing::AssertionFailure() << "piece sets differ from side sets";
  for (int side = 0; side < 2; ++side)
    if ((pieceSets[king] & sideSets[side]) != squareMask[kingSquare[side]])
      return ::testing::AssertionFailure() << "king square of side " << side;
  if (positionKey != keyFromScratch()) return ::testing::AssertionFailure() << "position key";
  if (materialScore != materialFromScratch()) return ::testing::AssertionFailure() << "material";
  return ::testing::AssertionSuccess();
}

TEST(MakeMove, DoubleAdvanceSetsEnPassantAndReplyClearsIt) {
  ASSERT_TRUE(setPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
  play("e2e4");
  EXPECT_EQ(stateFlags, 0x3c0u | sq("e3"));
  EXPECT_EQ(halfMoveClock(), 0);
  EXPECT_EQ(historyIndex(), 1);
  play("g8f6");
  EXPECT_EQ(stateFlags, 0x3c0u);
  EXPECT_EQ(halfMoveClock(), 1);
  EXPECT_EQ(historyIndex(), 2);
  play("e4e5");
  play("d7d5");
  EXPECT_EQ(stateFlags & epSquareMask, static_cast<uint32_t>(sq("d6")));
  EXPECT_TRUE(boardConsistent());
}

TEST(MakeMove, EnPassantRemovesThePawnBeside) {
  ASSERT_TRUE(setPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"));
  moveCounters += 5 << 11;
  int32_t before = materialScore;
  play("e5d6");
  EXPECT_EQ(pieceSets[pawn], squares({"d6"}));
  EXPECT_EQ(sideSets[1], squares({"e8"}));
  EXPECT_EQ(materialScore, before + 100);
  EXPECT_EQ(halfMoveClock(), 0);
  EXPECT_EQ(stateFlags & epSquareMask, 0u);
  EXPECT_TRUE(boardConsistent());
}

TEST(MakeMove, RookCapturesAndRookMovesDropRights) {
  ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
  play("h1h8");
  EXPECT_EQ(stateFlags, 0x100u | 0x200u);  // White's 0x40 by the rook leaving, Black's 0x80 by the capture
  ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
  play("a1b1");
  EXPECT_EQ(stateFlags, 0x40u | 0x80u | 0x200u);
  EXPECT_TRUE(boardConsistent());
}

TEST(MakeMove, CastlingMovesTheRookAndKeepsTheClock) {
  ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 10"));
  play("e1g1");
  EXPECT_EQ(kingSquare[0], sq("g1"));
  EXPECT_EQ(pieceSets[rook] & sideSets[0], squares({"a1", "f1"}));
  EXPECT_EQ(stateFlags, 0x80u | 0x200u);
  EXPECT_EQ(halfMoveClock(), 4);
  play("e8c8");
  EXPECT_EQ(kingSquare[1], sq("c8"));
  EXPECT_EQ(pieceSets[rook] & sideSets[1], squares({"d8", "h8"}));
  EXPECT_EQ(stateFlags, 0u);
  EXPECT_TRUE(boardConsistent());
}

TEST(MakeMove, PromotionWithCapture) {
  ASSERT_TRUE(setPosition("r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1"));
  int32_t before = materialScore;
  play("b7a8q");
  EXPECT_EQ(pieceSets[pawn], 0u);
  EXPECT_EQ(pieceSets[queen], squares({"a8"}));
  EXPECT_EQ(pieceSets[rook], 0u);
  EXPECT_EQ(stateFlags & 0x200u, 0u);
  EXPECT_EQ(materialScore, before + 500 + 850);
  EXPECT_TRUE(boardConsistent());
  // Black promotes the other way round.
  ASSERT_TRUE(setPosition("4k3/8/8/8/8/8/6p1/4K2R b K - 0 1"));
  before = materialScore;
  play("g2h1n");
  EXPECT_EQ(pieceSets[knight], squares({"h1"}));
  EXPECT_EQ(stateFlags, 0u);
  EXPECT_EQ(materialScore, before - 500 - 190);
  EXPECT_TRUE(boardConsistent());
}

// For every move of the tree: the move keeps the board consistent (key and
// material equal a recomputation), leaves the key and flags that
// keysAfterMove foretold, and both take-backs (make again, or unmake) with
// the saved words give back every global bit for bit.
void checkMakeUnmake(const char *fen) {
  ASSERT_TRUE(boardConsistent());
  int checked = 0;
  walkTree(sideToMove, 2, 0, [&](int side, int ply) {
    generateFor(generateMoves, side, ply);
    PositionSnapshot before = takeSnapshot();
    for (int i = 0; i < moveCount[ply]; ++i) {
      Move m = moveLists[ply][i];
      for (bool byUnmake : {false, true}) {
        const SavedWords saved = saveWords();
        const MoveKeys foretold = keysAfterMove(m, side);
        makeMove(m, side);
        ASSERT_TRUE(boardConsistent()) << moveText(m) << " in " << fen;
        EXPECT_EQ(foretold.placement, positionKey) << moveText(m) << " in " << fen;
        EXPECT_EQ(foretold.flags, stateFlags) << moveText(m) << " in " << fen;
        ASSERT_FALSE(isAttacked(kingSquare[side], side)) << moveText(m) << " leaves the king in check";
        if (byUnmake)
          unmakeMove(m, side);
        else
          makeMove(m, side);
        restoreWords(saved);
        ASSERT_TRUE(takeSnapshot() == before)
            << moveText(m) << (byUnmake ? " unmade" : " made twice") << " in " << fen;
      }
      ++checked;
    }
  });
  EXPECT_GT(checked, 0);
}

class MakeUnmake : public ::testing::TestWithParam<NamedPosition> {};

TEST_P(MakeUnmake, RestoresEveryGlobal) {
  ASSERT_TRUE(setPosition(GetParam().fen));
  checkMakeUnmake(GetParam().fen);
}

// Castlings whose king stays, steps one file, or lands on its rook's square,
// and rooks that cross the king's square.
class MakeUnmake960 : public ::testing::TestWithParam<NamedPosition> {};

TEST_P(MakeUnmake960, RestoresEveryGlobal) {
  ASSERT_TRUE(setChess960Position(GetParam().fen));
  checkMakeUnmake(GetParam().fen);
}

INSTANTIATE_TEST_SUITE_P(
    Chess960Positions, MakeUnmake960,
    ::testing::Values(
        NamedPosition{"KingStepsOntoItsRooksSquare", "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1"},
        NamedPosition{"RookCrossesTheKingsSquare", "rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1"},
        NamedPosition{"InnerRookRightAndCastlingThatMovesNothing", "r3k1rr/8/8/8/8/8/5PP1/R4RK1 b Fga - 0 1"},
        NamedPosition{"CastlingPathAttackedByABishop", "2r1kr2/8/8/8/b7/8/8/2R1KR2 w FCfc - 0 1"},
        NamedPosition{"KingAndRookTradeSquares", "1rk3r1/pppppppp/8/8/8/8/PPPPPPPP/2RKR3 w CEbg - 0 1"},
        NamedPosition{"InnerRookRightWithARookBeyond", "4k3/8/8/8/8/8/8/5KRR w G - 0 1"}),
    positionName);

// The castled position has the key and rights that setting it up afresh gives.
TEST(MakeMove, Chess960CastlingKeys) {
  struct Case {
    const char *fen, *castling, *after;
  } cases[] = {
      {"1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1", "f1g1",
       "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1 b gb - 1 1"},
      {"1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1", "f1b1",
       "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/2KR2R1 b gb - 1 1"},
      {"rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1", "b1a1", "rk5r/8/8/8/8/8/8/2KR3R b ha - 1 1"},
      {"4k3/8/8/8/8/8/8/R5KR w HA - 0 1", "g1h1", "4k3/8/8/8/8/8/8/R4RK1 b - - 1 1"},
      {"r3k1rr/8/8/8/8/8/5PP1/R4RK1 b Fga - 0 1", "e8g8", "r4rkr/8/8/8/8/8/5PP1/R4RK1 w F - 1 2"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(setChess960Position(c.after));
    const uint64_t expected = fullKey(sideToMove);
    const uint32_t rights = stateFlags;
    ASSERT_TRUE(setChess960Position(c.fen));
    play(c.castling);
    EXPECT_TRUE(boardConsistent()) << c.fen << " " << c.castling;
    EXPECT_EQ(fullKey(sideToMove), expected) << c.fen << " " << c.castling;
    EXPECT_EQ(stateFlags, rights) << c.fen << " " << c.castling;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, MakeUnmake,
    ::testing::Values(
        NamedPosition{"StartPosition", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        NamedPosition{"KiwipeteCastlingAndCaptures",
                      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
        NamedPosition{"RookEndingWithPinsOnTheRank", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
        NamedPosition{"InCheckWithPromotionCaptures",
                      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"},
        NamedPosition{"PromotionByCaptureOnTheBackRank",
                      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"},
        NamedPosition{"EnPassantTakesTheCheckingPawn", "8/8/8/3pP3/4K3/8/8/k7 w - d6 0 1"},
        NamedPosition{"PromotionsOfBothSides", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1"}),
    positionName);

}  // namespace
