// moveIsLegal stands between a hash table and makeMove: a word it accepts
// is made without further checks. Its verdict must equal membership in the
// generator's list for any word at all.
#include <algorithm>
#include <random>
#include <vector>

#include "tests/movegen/movegenTestUtil.h"

namespace {

std::vector<Move> sortedList(int ply) {
  std::vector<Move> list(moveLists[ply], moveLists[ply] + moveCount[ply]);
  std::sort(list.begin(), list.end());
  return list;
}

// Words that look like moves of side in this position: an own piece's code
// on its origin, a captured field that often fits the destination, all kinds
// of promotion fields.
Move plausibleWord(std::mt19937 &rng, int side) {
  Bitboard own = sideSets[side];
  int members = std::popcount(own);
  Bitboard set = own;
  for (int skip = static_cast<int>(rng() % members); skip > 0; --skip) set &= set - 1;
  int from = lowestBitIndex(set);
  int to = static_cast<int>(rng() % 64);
  int onTo = pieceOn(to);
  int captured;
  switch (rng() % 4) {
    case 0:
      captured = (sideSets[side ^ 1] & squareMask[to]) ? onTo : 0;
      break;
    case 1:
      captured = 0;
      break;
    case 2:
      captured = enPassantPawn;
      break;
    default:
      captured = static_cast<int>(rng() % 8);
      break;
  }
  static const int promotions[] = {0, 0, 0, queen, knight, rook, bishop, pawn, king, enPassantPawn};
  int promotion = promotions[rng() % 10];
  // Aim many pawn words at the last rank and at the en-passant square.
  if (pieceOn(from) == pawn && rng() % 2) {
    int forward = side ? -8 : 8;
    int ep = static_cast<int>(stateFlags & epSquareMask);
    int choices[] = {from + forward, from + 2 * forward, from + forward - 1, from + forward + 1, ep};
    to = choices[rng() % 5] & 63;
  }
  if (pieceOn(from) == king && rng() % 4 == 0) to = (from + (rng() % 2 ? 2 : -2)) & 63;
  return static_cast<Move>(from) | static_cast<Move>(to) << 6 | static_cast<Move>(promotion) << 12 |
         static_cast<Move>(pieceOn(from)) << 15 | static_cast<Move>(side) << 18 |
         static_cast<Move>(captured) << 19;
}

void checkVerdicts(const char *fen) {
  std::mt19937 rng(20240611);
  long accepted = 0, refused = 0;
  walkTree(sideToMove, 2, 0, [&](int side, int ply) {
    Bitboard checkers = checkersOf(kingSquare[side], side);
    generateMoves(checkers, side, ply);
    std::vector<Move> legal = sortedList(ply);
    // The other side's moves, as a word from another position might be.
    generateFor(generateMoves, side ^ 1, ply + 1);
    std::vector<Move> candidates(moveLists[ply + 1], moveLists[ply + 1] + moveCount[ply + 1]);
    for (Move m : legal) {
      candidates.push_back(m);
      for (int bit = 0; bit < 32; ++bit) candidates.push_back(m ^ (1u << bit));
    }
    for (int i = 0; i < 300; ++i) candidates.push_back(plausibleWord(rng, side));
    for (int i = 0; i < 20; ++i)
      candidates.push_back(static_cast<Move>(rng()) & (i % 2 ? moveBitsMask : ~0u));
    candidates.push_back(0);

    PositionSnapshot before = takeSnapshot();
    for (Move w : candidates) {
      bool expected = std::binary_search(legal.begin(), legal.end(), w);
      bool verdict = moveIsLegal(w, side, checkers);
      ASSERT_EQ(verdict, expected) << std::hex << "word 0x" << w << " (" << moveText(w) << ") side " << side
                                   << " after " << ply << " plies from " << fen;
      (verdict ? accepted : refused)++;
    }
    ASSERT_TRUE(takeSnapshot() == before) << "moveIsLegal changed the position";
  });
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, accepted);
}

class MoveIsLegal : public ::testing::TestWithParam<NamedPosition> {};

TEST_P(MoveIsLegal, VerdictEqualsGeneratorMembership) {
  ASSERT_TRUE(setPosition(GetParam().fen));
  checkVerdicts(GetParam().fen);
}

class MoveIsLegal960 : public ::testing::TestWithParam<NamedPosition> {};

TEST_P(MoveIsLegal960, VerdictEqualsGeneratorMembership) {
  ASSERT_TRUE(setChess960Position(GetParam().fen));
  checkVerdicts(GetParam().fen);
}

INSTANTIATE_TEST_SUITE_P(
    Chess960Positions, MoveIsLegal960,
    ::testing::Values(
        NamedPosition{"KingStepsOntoItsRooksSquare", "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1"},
        NamedPosition{"RookCrossesTheKingsSquare", "rk5r/8/8/8/8/8/8/RK5R w HAha - 0 1"},
        NamedPosition{"CastlingRookShieldsTheKingFromAQueen", "4k3/8/8/8/8/8/8/qRK4R w HB - 0 1"},
        NamedPosition{"InnerRookRightAndCastlingThatMovesNothing", "r3k1rr/8/8/8/8/8/5PP1/R4RK1 b Fga - 0 1"},
        NamedPosition{"CastlingPathAttackedByABishop", "2r1kr2/8/8/8/b7/8/8/2R1KR2 w FCfc - 0 1"}),
    positionName);

INSTANTIATE_TEST_SUITE_P(
    Positions, MoveIsLegal,
    ::testing::Values(
        NamedPosition{"StartPosition", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        NamedPosition{"KiwipeteCastlingAndCaptures",
                      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
        NamedPosition{"RookEndingWithPinsOnTheRank", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
        NamedPosition{"InCheckWithPromotionCaptures",
                      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"},
        NamedPosition{"PromotionByCaptureOnTheBackRank",
                      "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"},
        NamedPosition{"EnPassantThatWouldBareTheKing", "8/8/8/KPp4r/8/8/8/4k3 w - c6 0 2"},
        NamedPosition{"BlackEnPassantThatWouldBareTheKing", "8/8/8/8/k1pP3Q/8/8/4K3 b - d3 0 1"},
        NamedPosition{"CastlingEveryWay", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"},
        NamedPosition{"CastlingPathAttackedByABishop", "r3k2r/8/8/8/3b4/8/8/R3K2R w KQkq - 0 1"},
        NamedPosition{"PromotionsOfBothSides", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1"},
        NamedPosition{"EnPassantIsTheOnlyEvasion", "8/8/7k/5Pp1/7K/r7/4q3/8 w - g6 0 1"}),
    positionName);

// Castling words whose every field fits but whose conditions fail, which
// random words seldom reach.
TEST(MoveIsLegalCastling, RefusesWhatTheGeneratorRefuses) {
  const Move whiteShort = 4 | 6 << 6 | 3 << 15, whiteLong = 4 | 2 << 6 | 3 << 15;
  const Move blackShort = 60 | 62 << 6 | 3 << 15 | 1 << 18, blackLong = 60 | 58 << 6 | 3 << 15 | 1 << 18;
  struct Case {
    const char *fen;
    Move word;
    bool legal;
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", whiteShort, true},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", whiteLong, true},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", blackShort, true},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", blackLong, true},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", whiteShort, false},             // no right
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", whiteShort, false},            // not this side's move
      {"r3k2r/8/8/8/8/7b/8/R3K2R w KQkq - 0 1", whiteShort, false},           // f1 attacked
      {"r3k2r/8/8/8/8/8/7b/R3K2R w KQkq - 0 1", whiteShort, false},           // g1 attacked
      {"r3k2r/8/8/8/8/8/b7/R3K2R w KQkq - 0 1", whiteLong, true},             // only b1 attacked
      {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", whiteLong, false},            // b1 occupied
      {"r3k2r/8/8/8/8/8/8/R3KB1R w KQkq - 0 1", whiteShort, false},           // f1 occupied
      {"r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", whiteShort, false},           // g1 occupied
      {"r3k2r/8/8/8/1b6/8/8/R3K2R w KQkq - 0 1", whiteShort, false},          // in check
      {"r3k2r/8/8/8/8/8/8/1R2K2R b Kkq - 0 1", blackLong, true},              // only b8 attacked
      {"r3k2r/1P6/8/8/8/8/8/R3K2R b KQkq - 0 1", blackLong, false},           // c8 attacked by a pawn
      {"r3k2r/8/8/8/8/8/8/3RK2R b Kkq - 0 1", blackLong, false},              // d8 attacked
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", whiteShort | 6 << 19, false},  // "captures" on g1
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(setPosition(c.fen));
    int side = sideToMove;
    Bitboard checkers = checkersOf(kingSquare[side], side);
    EXPECT_EQ(moveIsLegal(c.word, side, checkers), c.legal) << c.fen << " " << moveText(c.word);
    generateMoves(checkers, side, 0);
    EXPECT_EQ(listContains(0, c.word), c.legal) << c.fen << " " << moveText(c.word);
  }
}

// A right whose rook has gone (the setup drops such rights, so the rook is
// taken off by hand) must not let the king jump.
TEST(MoveIsLegalCastling, NeedsTheRookInItsCorner) {
  ASSERT_TRUE(setPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"));
  Bitboard h1 = squares({"h1"});
  pieceSets[rook] ^= h1;
  sideSets[0] ^= h1;
  EXPECT_FALSE(moveIsLegal(4 | 6 << 6 | 3 << 15, 0, 0));
  pieceSets[rook] ^= h1;
  sideSets[0] ^= h1;
  EXPECT_TRUE(moveIsLegal(4 | 6 << 6 | 3 << 15, 0, 0));
}

}  // namespace
