#include "search/search.h"

// The exchange is played on local copies of the two side words, so the
// position is never touched.
int staticExchange(Move move) {
  const int from = moveFrom(move);
  const int to = moveTo(move);
  const int mover = movePiece(move);
  int side = moveSide(move);

  Bitboard sides[2] = {sideSets[0], sideSets[1]};
  Bitboard occupancy = sides[0] | sides[1];
  const Bitboard diagonalMovers = pieceSets[bishop] | pieceSets[queen];
  const Bitboard straightMovers = pieceSets[rook] | pieceSets[queen];

  // Kings never take part: a capture defended only by the king counts in full.
  Bitboard attackers =
      (bishopAttacks(to, occupancy) & diagonalMovers) | (rookAttacks(to, occupancy) & straightMovers) |
      (knightTargets[to] & pieceSets[knight]) | (pawnCaptureTargets[1][to] & pieceSets[pawn] & sides[0]) |
      (pawnCaptureTargets[0][to] & pieceSets[pawn] & sides[1]);

  // At most 30 pieces besides the kings can attack a square.
  int gain[32];
  gain[0] = pieceValue[moveCaptured(move)];
  int onSquare = pieceValue[mover];

  sides[side] ^= squareMask[from];
  occupancy = sides[0] | sides[1];
  if (mover == pawn || mover == bishop || mover == rook || mover == queen) {
    const int apart = from ^ to;
    if ((apart & 0x38) == 0 || (apart & 7) == 0)
      attackers |= rookAttacks(to, occupancy) & straightMovers & occupancy;
    else
      attackers |= bishopAttacks(to, occupancy) & diagonalMovers & occupancy;
  }
  attackers &= occupancy;

  static constexpr int recaptureOrder[5] = {pawn, knight, bishop, rook, queen};
  int n = 1;
  side ^= 1;
  while (attackers) {
    const Bitboard mine = attackers & sides[side];
    int kind = noPiece;
    Bitboard candidates = 0;
    for (int code : recaptureOrder) {
      candidates = mine & pieceSets[code];
      if (candidates) {
        kind = code;
        break;
      }
    }
    if (!candidates) break;

    sides[side] ^= squareMask[lowestBitIndex(candidates)];
    occupancy = sides[0] | sides[1];
    if (kind == pawn || kind == bishop || kind == queen)
      attackers |= bishopAttacks(to, occupancy) & diagonalMovers & occupancy;
    if (kind == rook || kind == queen) attackers |= rookAttacks(to, occupancy) & straightMovers & occupancy;

    gain[n] = onSquare - gain[n - 1];
    onSquare = pieceValue[kind];
    ++n;
    side ^= 1;
    attackers &= occupancy;
  }

  // Either side stops recapturing where going on would lose; the first
  // capture is always made.
  for (int k = n - 1; k > 0; --k)
    if (gain[k] > -gain[k - 1]) gain[k - 1] = -gain[k];
  return gain[0];
}
