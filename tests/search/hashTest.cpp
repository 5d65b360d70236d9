#include <gtest/gtest.h>

#include "board/board.h"
#include "search/search.h"

namespace {

constexpr uint64_t valueSlotBits = valueHashSize - 1;
constexpr uint64_t moveSlotBits = moveHashSize - 1;

class HashTables : public testing::Test {
 protected:
  static void SetUpTestSuite() { initBoardTables(); }
  void SetUp() override { ASSERT_EQ(setupFen("r3k2r/ppp2ppp/8/3pP3/8/8/PPP2PPP/R3K2R w KQkq d6 0 1"), 1); }
};

TEST_F(HashTables, ExtremeValuesAreStoredBiased) {
  const uint64_t key = valueKey(0, 5);
  const uint64_t slot = key & valueSlotBits;

  storeLowerBound(key, -32000);
  EXPECT_EQ(valueHash.entries[slot] & 0xffff, 768u);
  EXPECT_EQ(valueHash.entries[slot] & ~valueSlotBits, key & ~valueSlotBits);
  EXPECT_EQ(valueHash.entries[slot] & 0x1f0000, 0u) << "a lower bound must leave bits 16-20 clear";
  EXPECT_EQ(probeValue(key, -32001, -32000), probeReturnBeta);
  EXPECT_EQ(probeValue(key, -32001, -31999), probeNone);

  storeUpperBound(key, 32000);
  EXPECT_EQ(valueHash.entries[slot] & 0xffff, 64768u);
  EXPECT_EQ(valueHash.entries[slot] & 0x1f0000, 0x10000u);
  EXPECT_EQ(probeValue(key, 32000, 32001), probeReturnAlpha);
  EXPECT_EQ(probeValue(key, 31999, 32001), probeNoNull);
}

struct BoundCase {
  bool upper;
  int value, alpha, beta;
  ValueProbe expected;
};

TEST_F(HashTables, BoundKindsDecideTheProbe) {
  const BoundCase cases[] = {
      {true, 50, 50, 100, probeReturnAlpha},  // upper bound at alpha
      {true, 50, 70, 100, probeReturnAlpha},  // below alpha
      {true, 50, 49, 100, probeNoNull},       // above alpha: no cut-off, no null move
      {true, -40, -100, -60, probeNoNull},    // even at or above beta
      {false, 50, 0, 50, probeReturnBeta},    // lower bound at beta
      {false, 50, 0, 40, probeReturnBeta},    // above beta
      {false, 50, 0, 51, probeNone},          // below beta
      {false, -40, -30, 0, probeNone},        // even at or below alpha
  };
  const uint64_t key = valueKey(1, 7);
  for (const BoundCase &c : cases) {
    if (c.upper)
      storeUpperBound(key, c.value);
    else
      storeLowerBound(key, c.value);
    EXPECT_EQ(probeValue(key, c.alpha, c.beta), c.expected)
        << (c.upper ? "upper " : "lower ") << c.value << " in (" << c.alpha << ", " << c.beta << ")";
  }
}

TEST_F(HashTables, ValueKeyFormula) {
  EXPECT_EQ(valueKey(1, 9), positionKey ^ zobristTable[1024 + stateFlags] ^ zobristTable[2048 + 2 * 9 + 1]);
}

TEST_F(HashTables, EveryKeyPartSelectsItsOwnEntry) {
  const uint64_t stored = valueKey(0, 4);
  const uint64_t otherDepth = valueKey(0, 5);
  const uint64_t otherSide = valueKey(1, 4);
  ASSERT_EQ(setupFen("r3k2r/ppp2ppp/8/3pP3/8/8/PPP2PPP/R3K2R w Qkq d6 0 1"), 1);
  const uint64_t otherCastling = valueKey(0, 4);
  ASSERT_EQ(setupFen("r3k2r/ppp2ppp/8/3pP3/8/8/PPP2PPP/R3K2R w KQkq - 0 1"), 1);
  const uint64_t otherEnPassant = valueKey(0, 4);
  ASSERT_EQ(setupFen("r3k2r/ppp2ppp/8/3pP3/8/8/PPP2PPP/R3K2R w KQkq d6 0 1"), 1);
  ASSERT_EQ(valueKey(0, 4), stored) << "the same position must give the same key";

  const uint64_t others[] = {otherDepth, otherSide, otherCastling, otherEnPassant};
  // Entries left by earlier tests must not decide the outcome.
  for (uint64_t key : others) valueHash.entries[key & valueSlotBits] = 0;
  storeLowerBound(stored, 300);
  ASSERT_EQ(probeValue(stored, -100, 200), probeReturnBeta);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(others[i] & ~valueSlotBits, stored & ~valueSlotBits) << i;
    EXPECT_EQ(probeValue(others[i], -100, 200), probeNone) << i;
  }
}

TEST_F(HashTables, SharedSlotLastStoreWins) {
  const uint64_t first = valueKey(0, 3);
  const uint64_t second = first ^ (1ull << 21);  // same bits 0-20, one check bit apart
  storeLowerBound(first, 500);
  ASSERT_EQ(probeValue(first, 0, 400), probeReturnBeta);

  storeUpperBound(second, -20);
  EXPECT_EQ(valueHash.entries[first & valueSlotBits], valueHash.entries[second & valueSlotBits]);
  EXPECT_EQ(probeValue(second, -20, 400), probeReturnAlpha);
  EXPECT_EQ(probeValue(first, 0, 400), probeNone) << "the first key must no longer match";
  EXPECT_EQ(probeValue(first, 600, 700), probeNone);
}

TEST_F(HashTables, MoveStoreAndProbe) {
  // Black's pawn on b2 takes a rook on a1 and promotes to a knight: every
  // field of the move word is in use.
  const Move move = 9u | 0u << 6 | 2u << 12 | 1u << 15 | 1u << 18 | 6u << 19;
  const uint64_t key = fullKey(0);
  storeMove(key, move);
  EXPECT_EQ(probeMove(key), move);
  EXPECT_EQ(moveHash.entries[key & moveSlotBits] & ~moveSlotBits, key & ~moveSlotBits);

  EXPECT_EQ(probeMove(fullKey(1)), 0u) << "the other side to move has its own entry";
  EXPECT_EQ(probeMove(key ^ (1ull << 22)), 0u) << "a key sharing the slot must not match";

  const uint64_t rival = key ^ (1ull << 63);
  storeMove(rival, 0x1234);
  EXPECT_EQ(probeMove(rival), 0x1234u);
  EXPECT_EQ(probeMove(key), 0u);

  storeMove(key, 0);
  EXPECT_EQ(probeMove(key), 0u) << "a matching entry without a move is no hash move";
}

TEST_F(HashTables, EmptySlotsNeverCut) {
  // A key whose check bits are all zero matches an empty slot, which reads
  // as a lower bound of -32768 and as no move.
  const uint64_t key = 12345;
  valueHash.entries[key & valueSlotBits] = 0;
  moveHash.entries[key & moveSlotBits] = 0;
  EXPECT_EQ(probeValue(key, -32000, -31999), probeNone);
  EXPECT_EQ(probeMove(key), 0u);
}

}  // namespace

// Cleared tables answer every probe as empty, in every slot, and the
// default tables stay the default tables.
TEST_F(HashTables, ClearingEmptiesBothTables) {
  const uint64_t key = valueKey(0, 5), move = fullKey(0);
  storeLowerBound(key, 120);
  storeMove(move, 0x1234);
  ASSERT_EQ(probeValue(key, -200, 100), probeReturnBeta);
  ASSERT_EQ(probeMove(move), 0x1234);
  uint64_t *const values = valueHash.entries, *const moves = moveHash.entries;
  clearHashTables();
  EXPECT_EQ(probeValue(key, -200, 100), probeNone);
  EXPECT_EQ(probeMove(move), 0);
  EXPECT_EQ(moveHashPerMille(), 0);
  EXPECT_EQ(values, valueHash.entries);
  EXPECT_EQ(moves, moveHash.entries);
  for (uint64_t slot : {uint64_t{0}, valueSlotBits / 2, valueSlotBits})
    EXPECT_EQ(valueHash.entries[slot], 0u) << slot;
  for (uint64_t slot : {uint64_t{0}, moveSlotBits / 3, moveSlotBits})
    EXPECT_EQ(moveHash.entries[slot], 0u) << slot;
}
