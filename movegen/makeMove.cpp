// The rook's half of a castling, kept out of the inline makeMove: its
// changes are XORs like the rest of the move's, so a second call undoes them.
#include "movegen/movegen.h"

void moveCastlingRook(int side, int kingDestination) {
  const CastlingPath &path = castlingSetUp.paths[side][castlingWing(kingDestination)];
  sideSets[side] ^= path.rookFromTo;
  pieceSets[rook] ^= path.rookFromTo;
  positionKey ^= path.rookKey;
}

void unmoveCastlingRook(int side, int kingDestination) {
  const Bitboard rookFromTo = castlingSetUp.paths[side][castlingWing(kingDestination)].rookFromTo;
  sideSets[side] ^= rookFromTo;
  pieceSets[rook] ^= rookFromTo;
}
