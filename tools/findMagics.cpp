// kestrova-findmagics: searches the multipliers of the one-lookup slider
// tables. For each square, a number that maps every occupancy of the
// square's inner lines to an index of as many bits as the lines have squares
// without two occupancies of different attacks meeting. Deterministic: the
// same seed gives the same numbers, the ones board/sliders.cpp holds.
#include <cstdio>
#include <vector>

#include "board/board.h"

namespace {

uint64_t state = 0x9e3779b97f4a7c15ull;
uint64_t nextRandom() {
  state ^= state >> 12, state ^= state << 25, state ^= state >> 27;
  return state * 2685821657736338717ull;
}

uint64_t findMagic(int sq, bool rook) {
  const Bitboard mask = rook ? rookInnerMask(sq) : bishopInnerMask(sq);
  const int bits = popCount(mask);
  std::vector<Bitboard> occupancies, attacks;
  Bitboard occ = 0;
  do {
    occupancies.push_back(occ);
    attacks.push_back(rook ? rankAttacks(sq, occ) | fileAttacks(sq, occ)
                           : diagAttacks(sq, occ) | antiDiagAttacks(sq, occ));
    occ = (occ - mask) & mask;
  } while (occ);
  std::vector<Bitboard> table(size_t{1} << bits);
  std::vector<int> stamp(size_t{1} << bits, -1);
  for (int attempt = 0;; ++attempt) {
    const uint64_t magic = nextRandom() & nextRandom() & nextRandom();
    if (popCount((mask * magic) >> 56) < 6) continue;
    bool good = true;
    for (size_t i = 0; i < occupancies.size() && good; ++i) {
      const size_t index = (occupancies[i] * magic) >> (64 - bits);
      if (stamp[index] != attempt) {
        stamp[index] = attempt;
        table[index] = attacks[i];
      } else if (table[index] != attacks[i]) {
        good = false;
      }
    }
    if (good) return magic;
  }
}

}  // namespace

// Prints the two tables as board/sliders.cpp declares them.
int main() {
  initBoardTables();
  for (bool rook : {true, false}) {
    std::printf("const uint64_t %sMagics[64] = {\n", rook ? "rook" : "bishop");
    for (int sq = 0; sq < 64; ++sq)
      std::printf("%s0x%016llxull,%s", sq % 4 ? " " : "    ",
                  static_cast<unsigned long long>(findMagic(sq, rook)), sq % 4 == 3 ? "\n" : "");
    std::printf("};\n");
  }
}
