#include <gtest/gtest.h>

#include <random>

#include "tests/testUtil.h"

namespace {
TablesReady ready;

TEST(BitTables, LowestBitCases) {
  struct Case {
    Bitboard set;
    int expected;
  } cases[] = {{0, -1},
               {squares({"a1"}), 0},
               {squares({"h8"}), 63},
               {squares({"a7"}), 48},
               {squares({"a5"}), 32},
               {squares({"a3"}), 16},
               {squares({"h2", "h8"}), 15},
               {~0ull, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(lowestBitIndex(c.set), c.expected) << std::hex << c.set;
    EXPECT_EQ(lowestBitIndexByTable(c.set), c.expected) << std::hex << c.set;
  }
  EXPECT_EQ(static_cast<uint8_t>(lowBitIndex16[0]), 0xff);
  EXPECT_EQ(lowBitIndex16[0x8000], 15);
  EXPECT_EQ(bitCount16[0xffff], 16);
}

TEST(BitTables, PopLowestBitEmptiesInOrder) {
  Bitboard set = squares({"a1", "h8"});
  EXPECT_EQ(popLowestBit(set), 0);
  EXPECT_EQ(set, squares({"h8"}));
  EXPECT_EQ(popLowestBit(set), 63);
  EXPECT_EQ(set, 0u);
}

TEST(BitTables, FastFormsEqualTableForms) {
  std::mt19937_64 rng(12345);
  for (int i = 0; i < 20000; ++i) {
    // Sparse and dense sets both, with members in every 16-bit piece.
    Bitboard set = rng() & rng() & (i % 2 ? rng() : ~0ull);
    if (i % 7 == 0) set &= 0xffff000000000000ull;
    ASSERT_EQ(lowestBitIndex(set), lowestBitIndexByTable(set)) << std::hex << set;
    ASSERT_EQ(bitCount(set), bitCountByTable(set)) << std::hex << set;
    ASSERT_EQ(popCount(set), bitCountByTable(set)) << std::hex << set;
  }
  EXPECT_EQ(bitCount(~0ull), 64);
  EXPECT_EQ(bitCountByTable(~0ull), 64);
  EXPECT_EQ(bitCountByTable(0), 0);
}

TEST(ZobristKeys, GeneratorAndTable) {
  KeyGenState saved = keyGenState;
  keyGenState = {30903, 30903, 30903, 30903, 0};
  const uint32_t firstOutputs[] = {0x6cffd86d, 0xd32ded93, 0x11845f27, 0xf978ec1e};
  for (uint32_t expected : firstOutputs) EXPECT_EQ(nextKeyOutput(), expected);
  keyGenState = saved;
  EXPECT_EQ(zobristTable[0], 0x6cffd86dd32ded93ull);
  EXPECT_EQ(zobristTable[1], 0x11845f27f978ec1eull);
  EXPECT_EQ(zobristTable[4095], 0xa677ab2dac495082ull);
}

TEST(ZobristKeys, Indexes) {
  EXPECT_EQ(pieceKeyIndex(0, pawn, sq("e2")), 76);
  EXPECT_EQ(pieceKeyIndex(1, king, sq("e8")), 764);
  EXPECT_EQ(flagsKeyIndex(0, 0x3c0), 1024 + 0x3c0);
  EXPECT_EQ(flagsKeyIndex(1, 0x3c0), 3072 + 0x3c0);
}

// Every set-up writes the mask from its own rooks, so the standard one is set
// up here rather than left over from whatever test ran before.
TEST(PositionState, CastleKeepMask) {
  ASSERT_EQ(setupFen(startFen), 1);
  for (int s = 0; s < 64; ++s) {
    uint32_t expected = s == 0 ? 0x2ff : s == 7 ? 0x3bf : s == 56 ? 0x1ff : s == 63 ? 0x37f : 0x3ff;
    EXPECT_EQ(castlingSetUp.keepMask[s], expected) << s;
  }
}
}  // namespace
