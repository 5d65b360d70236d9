#include "board/board.h"

KeyGenState keyGenState = {30903, 30903, 30903, 30903, 0};
uint64_t zobristTable[4096];

// A lag generator with carry, a xorshift and a congruential generator
// summed, so that every run draws the same keys.
uint32_t nextKeyOutput() {
  KeyGenState &g = keyGenState;
  uint32_t t = g.olderLag + 2 * g.newerLag + g.carry;
  uint32_t carry = ((g.carry >> 2) + (g.olderLag >> 2) + (g.newerLag >> 3)) >> 30;
  g.olderLag = g.newerLag;
  g.newerLag = t;
  g.carry = carry;
  g.xorshift ^= g.xorshift << 13;
  g.xorshift ^= g.xorshift >> 17;
  g.xorshift ^= g.xorshift << 5;
  g.congruential = 69069 * g.congruential + 1;
  return t + g.xorshift + g.congruential;
}

void initZobrist() {
  for (auto &key : zobristTable) {
    uint64_t high = nextKeyOutput();
    uint64_t low = nextKeyOutput();
    key = high << 32 | low;
  }
}
