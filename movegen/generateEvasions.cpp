// Replies to a check: king moves first, then (against a single checker)
// captures of the checker and interpositions. Pinned pieces never move
// here: a pinned piece can neither leave its line nor block another one.
#include "movegen/generatorParts.h"

int generateEvasions(Bitboard checkers, Bitboard notPinned, int side, int kingSq, Move *list, int &count) {
  int checkCount = bitCount(checkers);
  Bitboard own = sideSets[side];
  Bitboard opp = sideSets[side ^ 1];
  Bitboard occ = own | opp;
  Bitboard empty = ~occ;

  // With the king lifted, a square behind it on the checking line shows as
  // attacked, so the king cannot step back along the check.
  sideSets[side] ^= squareMask[kingSq];
  appendKingMoves(kingSq, side, kingTargets[kingSq] & opp, true, list, count);
  appendKingMoves(kingSq, side, kingTargets[kingSq] & empty, false, list, count);
  sideSets[side] ^= squareMask[kingSq];

  if (checkCount > 1) return checkCount;

  int checker = lowestBitIndex(checkers);
  Bitboard movers = own & notPinned;
  Bitboard rookMovers = pieceSets[rook] | pieceSets[queen];
  Bitboard bishopMovers = pieceSets[bishop] | pieceSets[queen];
  const Bitboard seventhRank = seventhRankOf(side);

  Bitboard attackers = (rookAttacks(checker, occ) & rookMovers) |
                       (bishopAttacks(checker, occ) & bishopMovers) |
                       (pawnCaptureTargets[side ^ 1][checker] & pieceSets[pawn]) |
                       (knightTargets[checker] & pieceSets[knight]);
  const int checkerCode = pieceCodeAt(checker);
  for (attackers &= movers; attackers;) {
    int a = popLowestBit(attackers);
    int code = pieceCodeAt(a);
    if (code == pawn && (squareMask[a] & seventhRank))
      appendPromotions(a, side, checkers, 0, list, count);
    else
      list[count++] = moveWord(a, checker, code, side, checkerCode);
  }

  // No rank test here: while a pawn gives check the king cannot stand on the
  // capturing pawn's rank.
  int epSquare = static_cast<int>(stateFlags & epSquareMask);
  if (epSquare && (checkers & pieceSets[pawn])) {
    for (Bitboard a = pawnCaptureTargets[side ^ 1][epSquare] & pieceSets[pawn] & movers; a;) {
      int q = popLowestBit(a);
      appendTargets(q, pawn, side, squareMask[epSquare], 0, list, count);
    }
  }

  // A knight or a piece in contact cannot be blocked.
  if ((knightTargets[kingSq] | kingTargets[kingSq]) & checkers) return 1;

  // A slider that checks from afar: the squares between it and the king are empty.
  Bitboard between = betweenSquares[kingSq][checker];
  const int forward = side ? -8 : 8;
  const Bitboard doubleStepRank = side ? 0x000000ff00000000ull : 0x00000000ff000000ull;
  Bitboard ownPawns = pieceSets[pawn] & movers;
  while (between) {
    int h = popLowestBit(between);
    Bitboard blockers = (bishopAttacks(h, occ) & bishopMovers) | (rookAttacks(h, occ) & rookMovers) |
                        (knightTargets[h] & pieceSets[knight]);
    for (blockers &= movers; blockers;) {
      int b = popLowestBit(blockers);
      list[count++] = moveWord(b, h, pieceCodeAt(b), side);
    }
    int q = h - forward;
    if (q < 0 || q > 63) continue;
    if (ownPawns & squareMask[q]) {
      if (squareMask[q] & seventhRank)
        appendPromotions(q, side, 0, squareMask[h], list, count);
      else
        list[count++] = moveWord(q, h, pawn, side);
    }
    if ((squareMask[h] & doubleStepRank) && !(occ & squareMask[q]) && (ownPawns & squareMask[q - forward]))
      list[count++] = moveWord(q - forward, h, pawn, side);
  }
  return 1;
}
