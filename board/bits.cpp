#include "board/board.h"

Bitboard squareMask[64];
// Both tables are filled two entries at a time from the entry for half the
// value, through a plain pointer (each std::array subscript is a call that
// the compile-time evaluator counts): about a tenth of clang's default limit
// on evaluation steps, where a bit-by-bit loop for every entry went past it.
constexpr std::array<int8_t, 65536> lowBitIndex16 = [] {
  std::array<int8_t, 65536> table{};
  int8_t *entry = table.data();
  entry[0] = -1;
  for (uint32_t half = 1; half < 32768; ++half) {
    entry[2 * half] = static_cast<int8_t>(entry[half] + 1);
    entry[2 * half + 1] = 0;
  }
  return table;
}();

constexpr std::array<uint8_t, 65536> bitCount16 = [] {
  std::array<uint8_t, 65536> table{};
  uint8_t *entry = table.data();
  entry[1] = 1;
  for (uint32_t half = 1; half < 32768; ++half) {
    entry[2 * half] = entry[half];
    entry[2 * half + 1] = static_cast<uint8_t>(entry[half] + 1);
  }
  return table;
}();

void initSquareMask() {
  for (int n = 0; n < 64; ++n) squareMask[n] = 1ull << n;
}

// The additions of 16, 32 and 48 are ORs into the signed byte, so the empty
// set, which reaches the last case with the entry -1, stays -1.
int8_t lowestBitIndexByTable(Bitboard set) {
  if (set & 0xffffffffull) {
    if (set & 0xffff) return lowBitIndex16[set & 0xffff];
    return static_cast<int8_t>(lowBitIndex16[(set >> 16) & 0xffff] | 0x10);
  }
  if ((set >> 32) & 0xffff) return static_cast<int8_t>(lowBitIndex16[(set >> 32) & 0xffff] | 0x20);
  return static_cast<int8_t>(lowBitIndex16[set >> 48] | 0x30);
}
