#include "board/board.h"

Bitboard squareMask[64];
constexpr std::array<int8_t, 65536> lowBitIndex16 = [] {
  std::array<int8_t, 65536> table{};
  for (uint32_t v = 0; v < 65536; ++v) {
    int index = -1;
    if (v) {
      uint32_t rest = v;
      for (;;) {
        ++index;
        uint32_t out = rest & 1;
        rest >>= 1;
        if (out) break;
      }
    }
    table[v] = static_cast<int8_t>(index);
  }
  return table;
}();

constexpr std::array<uint8_t, 65536> bitCount16 = [] {
  std::array<uint8_t, 65536> table{};
  for (uint32_t v = 0; v < 65536; ++v) {
    uint8_t count = 0;
    for (uint32_t rest = v; rest; rest &= rest - 1) ++count;
    table[v] = count;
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
