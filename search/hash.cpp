#include "search/search.h"

// Static storage: both tables read as zero at load, and a zero entry is an
// empty slot (a lower bound of -32768, or no move), so nothing clears them.
uint64_t valueHash[valueHashSize];
uint64_t moveHash[moveHashSize];

static_assert(sizeof(valueHash) == 16u << 20);
static_assert(sizeof(moveHash) == 32u << 20);

namespace {

constexpr uint64_t valueSlotMask = valueHashSize - 1;  // bits 0-20
constexpr uint64_t moveSlotMask = moveHashSize - 1;    // bits 0-21
constexpr uint64_t upperBoundBit = 0x10000;
constexpr int valueBias = 32768;

static_assert(valueSlotMask == 0x1fffff && moveSlotMask == 0x3fffff);
static_assert((moveBitsMask & ~moveSlotMask) == 0, "a move must fit beside the key check");

}  // namespace

// The flags key always comes from the White region; the side to move enters
// through the depth key, so one position has a separate entry per side and
// remaining depth.
uint64_t valueKey(int side, int depth) {
  return positionKey ^ zobristTable[1024 + stateFlags] ^ zobristTable[2048 + 2 * depth + side];
}

ValueProbe probeValue(uint64_t key, int alpha, int beta) {
  const uint64_t entry = valueHash[key & valueSlotMask];
  if ((entry ^ key) & ~valueSlotMask) return probeNone;
  const int value = static_cast<int>(entry & 0xffff) - valueBias;
  if (entry & upperBoundBit) return value <= alpha ? probeReturnAlpha : probeNoNull;
  return value >= beta ? probeReturnBeta : probeNone;
}

void storeLowerBound(uint64_t key, int value) {
  valueHash[key & valueSlotMask] = (key & ~valueSlotMask) | static_cast<uint64_t>(value + valueBias);
}

void storeUpperBound(uint64_t key, int value) {
  valueHash[key & valueSlotMask] =
      (key & ~valueSlotMask) | upperBoundBit | static_cast<uint64_t>(value + valueBias);
}

Move probeMove(uint64_t key) {
  const uint64_t entry = moveHash[key & moveSlotMask];
  if ((entry ^ key) & ~moveSlotMask) return 0;
  return static_cast<Move>(entry & moveSlotMask);
}

void storeMove(uint64_t key, Move move) { moveHash[key & moveSlotMask] = (key & ~moveSlotMask) | move; }
