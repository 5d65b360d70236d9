// generateCaptures must list exactly the captures and queen promotions of
// generateMoves, with the piece blocks in its own order (bishops before
// rooks); in check both hand over the same evasion list.
#include <algorithm>
#include <vector>

#include "tests/movegen/movegenTestUtil.h"

namespace {

enum Block {
  kingBlock,
  pawnBlock,
  pinnedPawnBlock,
  knightBlock,
  bishopBlock,
  rookBlock,
  queenBlock,
  pinnedBlock
};

Block blockOf(Move m, Bitboard pinned) {
  bool isPinned = (pinned & squareMask[moveFrom(m)]) != 0;
  switch (movePiece(m)) {
    case king:
      return ((moveFrom(m) ^ moveTo(m)) & 3) == 2 ? rookBlock : kingBlock;  // castling follows its rook
    case pawn:
      return isPinned ? pinnedPawnBlock : pawnBlock;
    case knight:
      return knightBlock;
    case bishop:
      return isPinned ? pinnedBlock : bishopBlock;
    case rook:
      return isPinned ? pinnedBlock : rookBlock;
    default:
      return isPinned ? pinnedBlock : queenBlock;
  }
}

// generateMoves puts rooks before bishops.
int movesRank(Block b) {
  if (b == rookBlock) return bishopBlock;
  if (b == bishopBlock) return rookBlock;
  return b;
}

class CapturesAgree : public ::testing::TestWithParam<NamedPosition> {};

TEST_P(CapturesAgree, WithMoveList) {
  ASSERT_TRUE(setPosition(GetParam().fen));
  int inCheck = 0, quiet = 0;
  walkTree(sideToMove, 2, 0, [&](int side, int ply) {
    Bitboard checkers = checkersOf(kingSquare[side], side);
    int movesResult = generateMoves(checkers, side, ply);
    std::vector<Move> moves(moveLists[ply], moveLists[ply] + moveCount[ply]);
    int capturesResult = generateCaptures(checkers, side, ply + 1);
    std::vector<Move> captures(moveLists[ply + 1], moveLists[ply + 1] + moveCount[ply + 1]);
    ASSERT_EQ(capturesResult, movesResult);
    if (checkers) {
      ++inCheck;
      ASSERT_EQ(captures, moves) << GetParam().fen;
      return;
    }
    ++quiet;
    Bitboard pinned = pinnedSet(kingSquare[side], side ^ 1);
    for (size_t i = 1; i < moves.size(); ++i)
      ASSERT_LE(movesRank(blockOf(moves[i - 1], pinned)), movesRank(blockOf(moves[i], pinned)))
          << moveText(moves[i - 1]) << " before " << moveText(moves[i]);
    std::vector<Move> expected;
    for (Move m : moves) {
      int promotion = movePromotion(m);
      if ((moveCaptured(m) && promotion == 0) || promotion == queen) expected.push_back(m);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [&](Move a, Move b) { return blockOf(a, pinned) < blockOf(b, pinned); });
    ASSERT_EQ(captures, expected) << GetParam().fen << " after " << ply << " plies";
  });
  EXPECT_GT(quiet, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, CapturesAgree,
    ::testing::Values(
        NamedPosition{"KiwipeteCastlingAndCaptures",
                      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
        NamedPosition{"RookEndingWithPinsOnTheRank", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
        NamedPosition{"InCheckWithPromotionCaptures",
                      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"},
        NamedPosition{"PromotionByCaptureOnTheBackRank",
                      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"},
        NamedPosition{"SymmetricMiddlegame",
                      "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"},
        NamedPosition{"PromotionsOfBothSides", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1"},
        NamedPosition{"BlackEnPassantThatWouldBareTheKing", "8/8/8/8/k1pP3Q/8/8/4K3 b - d3 0 1"},
        NamedPosition{"EnPassantCapture", "4k3/8/8/2bpP3/8/8/8/K7 w - d6 0 1"},
        NamedPosition{"PawnPinnedOnAFile", "3r3k/8/8/3P4/8/3K4/8/8 w - - 0 1"}),
    positionName);

}  // namespace
