#include "tests/movegen/movegenTestUtil.h"

namespace {

TEST(AttackQueries, LineRelation) {
  struct Case {
    const char *a, *b;
    int expected;
  } cases[] = {
      {"e1", "e8", sameFile},
      {"a4", "h4", sameRank},
      {"c1", "h6", sameDiag},
      {"h1", "a8", sameAntiDiag},
      {"b2", "a3", sameAntiDiag},
      {"d4", "e5", sameDiag},
      // 63 apart: a multiple of 7 too, but the a1-h8 diagonal.
      {"a1", "h8", sameDiag},
      {"h8", "a1", sameDiag},
      {"a8", "h1", sameAntiDiag},
      {"g7", "b2", sameDiag},
  };
  for (const Case &c : cases) EXPECT_EQ(lineRelation(sq(c.a), sq(c.b)), c.expected) << c.a << " " << c.b;
}

TEST(AttackQueries, IsAttacked) {
  struct Case {
    const char *fen;
    const char *square;
    int side;
    int expected;
  } cases[] = {
      {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1", 0, 1},
      {"4k3/8/8/8/8/8/4p3/4K3 w - - 0 1", "e1", 0, 0},
      {"4k3/8/8/8/8/8/8/r1N1K3 w - - 0 1", "e1", 0, 0},
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "e1", 0, 1},
      {"8/8/8/8/8/4k3/8/4K3 w - - 0 1", "e2", 0, 1},
      {"4k3/8/8/8/8/5n2/8/4K3 w - - 0 1", "e1", 0, 1},
      {"4k3/8/8/8/1b6/8/8/4K3 w - - 0 1", "e1", 0, 1},
      {"4k3/8/8/8/1b6/2P5/8/4K3 w - - 0 1", "e1", 0, 0},
      {"4k3/8/8/8/8/8/8/4K2q w - - 0 1", "e1", 0, 1},
      // White pawns attack upwards only.
      {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", "d2", 1, 1},
      {"4k3/8/8/3P4/8/8/8/4K3 b - - 0 1", "e6", 1, 1},
      {"4k3/8/8/3P4/8/8/8/4K3 b - - 0 1", "e4", 1, 0},
      {"4k3/8/8/3P4/8/8/8/4K3 w - - 0 1", "e6", 0, 0},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(setPosition(c.fen));
    EXPECT_EQ(isAttacked(sq(c.square), c.side), c.expected) << c.fen << " " << c.square;
  }
}

// A king on the checking line hides the square behind it; the evasion
// generator lifts the king for exactly that reason.
TEST(AttackQueries, OwnKingBlocksItsLine) {
  ASSERT_TRUE(setPosition("4r2k/8/8/8/8/8/4K3/8 w - - 0 1"));
  EXPECT_EQ(isAttacked(sq("e1"), 0), 0);
  sideSets[0] ^= squares({"e2"});
  EXPECT_EQ(isAttacked(sq("e1"), 0), 1);
  sideSets[0] ^= squares({"e2"});
}

TEST(AttackQueries, CheckersOf) {
  struct Case {
    const char *fen;
    const char *square;
    int side;
    Bitboard expected;
  } cases[] = {
      {"7k/8/8/8/1b6/5n2/8/4K3 w - - 0 1", "e1", 0, squares({"f3", "b4"})},
      {"7k/8/8/8/1b6/2P2n2/8/4K3 w - - 0 1", "e1", 0, squares({"f3"})},
      {"4r2k/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1", 0, squares({"d2", "e8"})},
      {"4r2k/8/8/8/4Q3/8/8/4K3 w - - 0 1", "e1", 0, 0},
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1", 0, 0},
      {"4k3/8/8/8/8/8/8/R3K2R b - - 0 1", "e8", 1, 0},
      {"3k4/8/8/8/8/8/8/3RK3 b - - 0 1", "d8", 1, squares({"d1"})},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(setPosition(c.fen));
    EXPECT_EQ(checkersOf(sq(c.square), c.side), c.expected) << c.fen;
  }
}

// Kings are not looked for: two kings never stand side by side in a
// position the setup accepts, so the king is placed by hand.
TEST(AttackQueries, CheckersIgnoreKing) {
  ASSERT_TRUE(setPosition("7k/8/8/8/8/8/8/4K3 w - - 0 1"));
  Bitboard moved = squares({"h8", "d2"});
  pieceSets[king] ^= moved;
  sideSets[1] ^= moved;
  EXPECT_EQ(checkersOf(sq("e1"), 0), 0u);
  EXPECT_EQ(isAttacked(sq("e1"), 0), 1);
  pieceSets[king] ^= moved;
  sideSets[1] ^= moved;
}

TEST(AttackQueries, PinnedSet) {
  struct Case {
    const char *fen;
    const char *kingSq;
    int attackingSide;
    Bitboard expected;
  } cases[] = {
      {"4k3/8/8/b7/8/8/3N4/4K3 w - - 0 1", "e1", 1, squares({"d2"})},
      {"4k3/8/8/b7/8/8/3n4/4K3 w - - 0 1", "e1", 1, 0},
      {"4r2k/8/8/4N3/8/4B3/8/4K3 w - - 0 1", "e1", 1, 0},
      {"q6k/8/8/8/R7/8/8/K7 w - - 0 1", "a1", 1, squares({"a4"})},
      {"4k3/8/8/8/8/8/8/r1B1K3 w - - 0 1", "e1", 1, squares({"c1"})},
      {"4k3/8/8/8/8/8/8/rNB1K3 w - - 0 1", "e1", 1, 0},
      // Pinners on several lines at once, one of them a queen on a diagonal.
      {"k3r3/8/8/q7/8/8/3PR1Nr/4K3 w - - 0 1", "e1", 1, squares({"d2", "e2"})},
      {"k3r3/8/8/q7/8/8/3PR1Nr/4K3 w - - 0 1", "e1", 0, 0},
      // The attacking side's own piece between them pins nothing.
      {"4k3/8/8/b7/8/2n5/8/4K3 w - - 0 1", "e1", 1, 0},
      // A direct checker is no pinner.
      {"4k3/8/8/b7/8/8/8/4K3 w - - 0 1", "e1", 1, 0},
      {"8/8/8/8/k2Pp2Q/8/8/4K3 b - d3 0 1", "a4", 0, 0},
      {"4k3/8/8/8/8/8/8/R3K2R b - - 0 1", "e8", 0, 0},
      {"r3k2r/8/8/8/8/8/4n3/4K3 w - - 0 1", "e8", 0, 0},
      {"3rk3/3n4/8/8/8/8/8/3QK3 b - - 0 1", "e8", 0, 0},
      {"4k3/3n4/8/8/Q7/8/8/4K3 b - - 0 1", "e8", 0, squares({"d7"})},
      // The x-ray of a diagonal that ends in an empty corner names no pinner.
      {"4k3/8/8/8/8/2N5/8/K7 w - - 0 1", "a1", 1, 0},
      {"4k2q/8/8/8/8/2N5/8/K7 w - - 0 1", "a1", 1, squares({"c3"})},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(setPosition(c.fen));
    EXPECT_EQ(pinnedSet(sq(c.kingSq), c.attackingSide), c.expected) << c.fen;
  }
}

// On random placements (legal or not), a piece is pinned exactly when it is
// the first piece seen from the king along a line and a slider of the
// attacking side that moves along that line is the second.
TEST(AttackQueries, PinnedSetMatchesTheLineWalkers) {
  using Walker = Bitboard (*)(int, Bitboard, int);
  const struct {
    Walker walker;
    int slider;
  } lines[] = {{rankRay, rook}, {fileRay, rook}, {diagRay, bishop}, {antiDiagRay, bishop}};
  initBoardTables();
  const PositionSnapshot before = takeSnapshot();
  uint64_t x = 0x2545f4914f6cdd1dull;
  auto next = [&x] { return x ^= x << 13, x ^= x >> 7, x ^= x << 17; };
  for (int i = 0; i < 20000; ++i) {
    std::memset(pieceSets, 0, sizeof pieceSets);
    std::memset(sideSets, 0, sizeof sideSets);
    const int kingSq = static_cast<int>(next() % 64);
    const Bitboard occ = (next() & next()) | (1ull << kingSq);
    for (Bitboard rest = occ; rest; rest &= rest - 1) {
      const int s = std::countr_zero(rest);
      static constexpr int codes[] = {pawn, knight, bishop, rook, queen, bishop, rook, queen};
      pieceSets[s == kingSq ? king : codes[next() % 8]] |= 1ull << s;
      sideSets[s == kingSq ? 0 : next() % 2] |= 1ull << s;
    }
    for (int attackingSide : {0, 1}) {
      Bitboard expected = 0;
      for (const auto &line : lines) {
        const Bitboard sliders = (pieceSets[line.slider] | pieceSets[queen]) & sideSets[attackingSide];
        for (Bitboard first = line.walker(kingSq, occ, 2); first; first &= first - 1) {
          const Bitboard piece = first & -first;
          // The second piece in that direction is the first one behind this one.
          const int at = std::countr_zero(first);
          const Bitboard behind = line.walker(at, occ, 2) & line.walker(kingSq, occ, 3);
          if ((piece & sideSets[attackingSide ^ 1]) && (behind & sliders)) expected |= piece;
        }
      }
      ASSERT_EQ(pinnedSet(kingSq, attackingSide), expected)
          << "placement " << i << ", attacking " << attackingSide;
    }
  }
  restoreSnapshot(before);
}

TEST(AttackQueries, PinLineLookup) {
  struct Case {
    int code, relation;
    LineLookup expected;
  } cases[] = {
      {rook, sameRank, rankAttacks},   {rook, sameFile, fileAttacks},
      {rook, sameDiag, nullptr},       {rook, sameAntiDiag, nullptr},
      {bishop, sameRank, nullptr},     {bishop, sameFile, nullptr},
      {bishop, sameDiag, diagAttacks}, {bishop, sameAntiDiag, antiDiagAttacks},
      {queen, sameRank, rankAttacks},  {queen, sameFile, fileAttacks},
      {queen, sameDiag, diagAttacks},  {queen, sameAntiDiag, antiDiagAttacks},
  };
  for (const Case &c : cases)
    EXPECT_EQ(pinLineLookup(c.code, c.relation), c.expected) << c.code << " " << c.relation;
}

}  // namespace
