#include <gtest/gtest.h>

#include "tests/testUtil.h"

namespace {
TablesReady ready;

TEST(LineTable, AttackExamples) {
  struct Case {
    const char *what;
    Bitboard got, expected;
  } cases[] = {
      {"rankAttacks d4", rankAttacks(sq("d4"), squares({"b4", "d4", "f4"})),
       squares({"b4", "c4", "e4", "f4"})},
      {"fileAttacks e1", fileAttacks(sq("e1"), squares({"e1", "e5"})), squares({"e2", "e3", "e4", "e5"})},
      {"diagAttacks a8", diagAttacks(sq("a8"), ~0ull), 0},
      {"diagAttacks c1", diagAttacks(sq("c1"), squares({"e3"})), squares({"d2", "e3"})},
      {"antiDiagAttacks c1", antiDiagAttacks(sq("c1"), squares({"a3"})), squares({"b2", "a3"})},
      {"empty board rook", rookAttacks(sq("a1"), 0), 0x01010101010101feull},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// Every lookup must equal a walk of the line for every occupancy.
TEST(LineTable, MatchesWalkersOnRandomOccupancies) {
  uint64_t x = 88172645463325252ull;
  for (int i = 0; i < 4000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    Bitboard occ = x & (x >> 3);
    int s = static_cast<int>(x >> 58);
    ASSERT_EQ(rankAttacks(s, occ), rankRay(s, occ, 0) | rankRay(s, occ, 2));
    ASSERT_EQ(fileAttacks(s, occ), fileRay(s, occ, 0) | fileRay(s, occ, 2));
    ASSERT_EQ(diagAttacks(s, occ), diagRay(s, occ, 0) | diagRay(s, occ, 2));
    ASSERT_EQ(antiDiagAttacks(s, occ), antiDiagRay(s, occ, 0) | antiDiagRay(s, occ, 2));
  }
}

// Exhaustively: each line lookup for every occupancy of the line's squares,
// with and without pieces off the line, which must not matter.
TEST(LineTable, MatchesWalkersForEveryOccupancyOfTheLine) {
  using Lookup = Bitboard (*)(int, Bitboard);
  using Walker = Bitboard (*)(int, Bitboard, int);
  const struct {
    Lookup lookup;
    Walker walker;
  } lines[] = {
      {rankAttacks, rankRay}, {fileAttacks, fileRay}, {diagAttacks, diagRay}, {antiDiagAttacks, antiDiagRay}};
  for (const auto &line : lines) {
    for (int s = 0; s < 64; ++s) {
      const Bitboard squaresOfLine = line.walker(s, 0, 0) | (1ull << s);
      // Every subset of the line, by the carry-through-the-mask enumeration.
      Bitboard occ = 0;
      do {
        const Bitboard expected = line.walker(s, occ, 0) | line.walker(s, occ, 2);
        ASSERT_EQ(line.lookup(s, occ), expected) << s << " " << std::hex << occ;
        ASSERT_EQ(line.lookup(s, occ | ~squaresOfLine), expected) << s << " " << std::hex << occ;
        occ = (occ - squaresOfLine) & squaresOfLine;
      } while (occ);
    }
  }
}

// The one-lookup tables: every occupancy of a square's inner lines (which
// is every index a multiplier must keep apart), with the squares off them
// and the lines' last squares filled too, which must not matter.
TEST(SliderLookup, MatchesWalkersForEveryInnerOccupancy) {
  using Lookup = Bitboard (*)(int, Bitboard);
  using Walker = Bitboard (*)(int, Bitboard, int);
  const struct {
    const char *what;
    Lookup lookup;
    Bitboard (*mask)(int);
    Walker walkers[2];
  } sliders[] = {{"rook", rookAttacks, rookInnerMask, {rankRay, fileRay}},
                 {"bishop", bishopAttacks, bishopInnerMask, {diagRay, antiDiagRay}}};
  for (const auto &slider : sliders) {
    for (int s = 0; s < 64; ++s) {
      const Bitboard mask = slider.mask(s);
      ASSERT_EQ(mask & (1ull << s), 0u) << slider.what << " " << s;
      Bitboard occ = 0;
      do {
        Bitboard expected = 0;
        for (Walker walk : slider.walkers) expected |= walk(s, occ, 0) | walk(s, occ, 2);
        ASSERT_EQ(slider.lookup(s, occ), expected) << slider.what << " " << s << " " << std::hex << occ;
        ASSERT_EQ(slider.lookup(s, occ | ~mask), expected)
            << slider.what << " " << s << " " << std::hex << occ;
        occ = (occ - mask) & mask;
      } while (occ);
    }
  }
}

TEST(SliderLookup, QueenIsRookAndBishopOnRandomOccupancies) {
  uint64_t x = 2463534242ull;
  for (int i = 0; i < 4000; ++i) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    const Bitboard occ = x & (x >> 5);
    const int s = static_cast<int>(x >> 58);
    ASSERT_EQ(queenAttacks(s, occ),
              rankAttacks(s, occ) | fileAttacks(s, occ) | diagAttacks(s, occ) | antiDiagAttacks(s, occ));
  }
}

TEST(LineTable, BetweenSquares) {
  EXPECT_EQ(betweenSquares[sq("a1")][sq("a8")], squares({"a2", "a3", "a4", "a5", "a6", "a7"}));
  EXPECT_EQ(betweenSquares[sq("h1")][sq("a8")], squares({"g2", "f3", "e4", "d5", "c6", "b7"}));
  EXPECT_EQ(betweenSquares[sq("c4")][sq("f4")], squares({"d4", "e4"}));
  EXPECT_EQ(betweenSquares[sq("e4")][sq("e5")], 0u);  // neighbours
  EXPECT_EQ(betweenSquares[sq("a1")][sq("b3")], 0u);  // no common line
  EXPECT_EQ(betweenSquares[sq("h1")][sq("a2")], 0u);  // no wrap across the board's edge
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) ASSERT_EQ(betweenSquares[a][b], betweenSquares[b][a]) << a << " " << b;
}

// The lines through a square are what a rook and a bishop reach from it on
// an empty board, with the square itself.
TEST(LineTable, LinesThroughEachSquare) {
  EXPECT_EQ(straightLines[sq("a1")], 0x01010101010101ffull);
  EXPECT_EQ(diagonalLines[sq("d4")],
            squares({"a1", "b2", "c3", "d4", "e5", "f6", "g7", "h8", "a7", "b6", "c5", "e3", "f2", "g1"}));
  for (int s = 0; s < 64; ++s) {
    ASSERT_EQ(straightLines[s], rankAttacks(s, 0) | fileAttacks(s, 0) | squareMask[s]) << s;
    ASSERT_EQ(diagonalLines[s], diagAttacks(s, 0) | antiDiagAttacks(s, 0) | squareMask[s]) << s;
  }
}

TEST(LeaperAndPawnTables, Examples) {
  struct Case {
    const char *what;
    Bitboard got, expected;
  } cases[] = {
      {"knight a1", knightTargets[sq("a1")], squares({"b3", "c2"})},
      {"king h8", kingTargets[sq("h8")], squares({"g7", "g8", "h7"})},
      {"white pawn h2", pawnCaptureTargets[0][sq("h2")], squares({"g3"})},
      {"row 2 h2", pawnCaptureTargets[2][sq("h2")], 0},
      {"row 4 h2", pawnCaptureTargets[4][sq("h2")], squares({"g3"})},
      {"black pawn a7", pawnCaptureTargets[1][sq("a7")], squares({"b6"})},
      {"row 3 a7", pawnCaptureTargets[3][sq("a7")], 0},
      {"row 5 a7", pawnCaptureTargets[5][sq("a7")], squares({"b6"})},
      {"white e1 attackers", pawnCaptureTargets[0][sq("e1")], squares({"d2", "f2"})},
      {"white step e8", pawnStepTargets[0][sq("e8")], 0},
      {"white captures e8", pawnCaptureTargets[0][sq("e8")], 0},
      {"black step e1", pawnStepTargets[1][sq("e1")], 0},
      {"guard zone e4", pawnGuardZone[0][sq("e4")], squares({"d3", "d4", "f3", "f4"})},
      {"passed span e7", passedPawnSpan[0][sq("e7")], squares({"d8", "e8", "f8"})},
      {"file ahead black e2", pawnFileAhead[1][sq("e2")], squares({"e1"})},
  };
  for (const Case &c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  for (int s = 0; s < 64; ++s) {
    // No leaper target wraps around an edge: a file change of at most two.
    for (Bitboard t = knightTargets[s] | kingTargets[s]; t;) {
      int target = popLowestBit(t);
      int gap = (target & 7) - (s & 7);
      ASSERT_LE(gap * gap, 4) << s << "->" << target;
    }
  }
  EXPECT_EQ(pawnRankBonus[0][sq("e7")], 64);
  EXPECT_EQ(pawnRankBonus[1][sq("e2")], 64);
  EXPECT_EQ(pawnRankBonus[0][sq("e2")], 0);
}

TEST(WeightTables, ByRank) {
  const int knightRows[3][8] = {
      {6, 12, 18, 18, 18, 18, 12, 6}, {12, 18, 30, 30, 30, 30, 18, 12}, {18, 30, 42, 42, 42, 42, 30, 18}};
  const int kingRows[3][8] = {{2, 2, 4, 4, 4, 4, 2, 2}, {2, 4, 6, 6, 6, 6, 4, 2}, {4, 6, 8, 8, 8, 8, 6, 4}};
  for (int rank = 0; rank < 8; ++rank) {
    int row = rank == 0 || rank == 7 ? 0 : rank == 1 || rank == 6 ? 1 : 2;
    for (int file = 0; file < 8; ++file) {
      EXPECT_EQ(knightCentreBonus[rank * 8 + file], knightRows[row][file]) << rank << file;
      EXPECT_EQ(kingCentreBonus[rank * 8 + file], kingRows[row][file]) << rank << file;
    }
  }
}
}  // namespace
