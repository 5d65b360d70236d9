// The rook's half of a castling, kept out of the inline makeMove: its
// changes are XORs like the rest of the move's, so a second call undoes them.
#include "movegen/movegen.h"

namespace {

inline uint64_t pieceKey(int side, int code, int square) {
  return zobristTable[pieceKeyIndex(side, code, square)];
}

}  // namespace

void moveCastlingRook(int side, int kingDestination) {
  int from, to;
  switch (kingDestination) {
    case 6:
      from = 7, to = 5;
      break;
    case 2:
      from = 0, to = 3;
      break;
    case 62:
      from = 63, to = 61;
      break;
    default:
      from = 56, to = 59;
      break;
  }
  Bitboard fromTo = squareMask[from] ^ squareMask[to];
  sideSets[side] ^= fromTo;
  pieceSets[rook] ^= fromTo;
  positionKey ^= pieceKey(side, rook, to) ^ pieceKey(side, rook, from);
}
