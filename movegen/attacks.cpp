// Attack queries on the current position. They read the position globals
// and change nothing.
#include "movegen/generatorParts.h"

int lineRelation(int a, int b) {
  int x = a ^ b;
  if ((x & 0x38) == 0) return sameRank;
  if ((x & 7) == 0) return sameFile;
  // a1 and h8 are 63 apart, a multiple of 7 as well as of 9, yet they share
  // the a1-h8 diagonal: a bishop on a1 checking a king on h8 must get its
  // interpositions, so the multiple of 9 is tested first.
  return (a - b) % 9 == 0 ? sameDiag : sameAntiDiag;
}

int isAttacked(int sq, int side) { return squareAttacked(sq, side) ? 1 : 0; }

// The relation codes sit above the piece-code bits: bit 1 of a slider's code
// marks rank-and-file movement, bit 0 diagonal movement, so one mask test
// per line decides whether the pinned piece can move along it.
LineLookup pinLineLookup(int code, int relation) {
  int combined = code | relation;
  if ((combined & 0x0a) == 0x0a) return rankAttacks;
  if ((combined & 0x12) == 0x12) return fileAttacks;
  if ((combined & 0x21) == 0x21) return diagAttacks;
  if ((combined & 0x41) == 0x41) return antiDiagAttacks;
  return nullptr;
}
