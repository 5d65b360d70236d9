// Captures and queen promotions only, for the quiescence search: no quiet
// piece moves, no underpromotions, no castling. In check it hands over the
// full evasion list, quiet replies included.
#include "movegen/generatorParts.h"

int generateCaptures(Bitboard checkers, int side, int ply) {
  int &count = moveCount[ply];
  Move *list = moveLists[ply];
  count = 0;
  int kingSq = kingSquare[side];
  Bitboard pinned = pinnedSet(kingSq, side ^ 1);
  if (checkers) return generateEvasions(checkers, ~pinned, side, kingSq, list, count);

  Bitboard own = sideSets[side];
  Bitboard opp = sideSets[side ^ 1];
  Bitboard occ = own | opp;
  Bitboard empty = ~occ;
  Bitboard mobile = own & ~pinned;

  appendKingMoves(kingSq, side, kingTargets[kingSq] & opp, true, list, count);

  const Bitboard seventhRank = seventhRankOf(side);
  const int epSquare = static_cast<int>(stateFlags & epSquareMask);

  // Only the pawns that capture, take en passant or promote give a move:
  // the others are left out as a whole set, which keeps the order of the rest.
  const Bitboard freePawns = pieceSets[pawn] & mobile;
  Bitboard capturers;
  if (side == 0)
    capturers = (((opp >> 7) & ~aFileSquares) | ((opp >> 9) & ~(aFileSquares << 7))) & freePawns;
  else
    capturers = (((opp << 9) & ~aFileSquares) | ((opp << 7) & ~(aFileSquares << 7))) & freePawns;
  if (epSquare) capturers |= pawnCaptureTargets[side ^ 1][epSquare] & freePawns;
  for (Bitboard pawns = (capturers | seventhRank) & freePawns; pawns;) {
    int q = popLowestBit(pawns);
    Bitboard caps = pawnCaptureTargets[side][q] & opp;
    if (squareMask[q] & seventhRank) {
      appendTargets(q, pawn, side, caps, pawnStepTargets[side][q] & empty, list, count, queen);
      continue;
    }
    if (epSquare && (pawnCaptureTargets[side][q] & squareMask[epSquare]) &&
        !enPassantExposesKing(q, epSquare, side, kingSq))
      caps |= squareMask[epSquare];
    appendTargets(q, pawn, side, caps, 0, list, count);
  }

  for (Bitboard pawns = pieceSets[pawn] & own & pinned; pawns;) {
    int q = popLowestBit(pawns);
    int relation = lineRelation(q, kingSq);
    if (relation == sameRank) continue;
    bool promotes = (squareMask[q] & seventhRank) != 0;
    if (relation == sameFile) {
      if (promotes) appendTargets(q, pawn, side, 0, pawnStepTargets[side][q] & empty, list, count, queen);
      continue;
    }
    int row = side + (relation == sameDiag ? 2 : 4);
    Bitboard caps = (opp | (squareMask[epSquare] & enPassantRankOf(side))) & pawnCaptureTargets[row][q];
    appendTargets(q, pawn, side, caps, 0, list, count, promotes ? queen : noPiece);
  }

  for (Bitboard knights = pieceSets[knight] & mobile; knights;) {
    int q = popLowestBit(knights);
    appendTargets(q, knight, side, knightTargets[q] & opp, 0, list, count);
  }
  for (Bitboard bishops = pieceSets[bishop] & mobile; bishops;) {
    int q = popLowestBit(bishops);
    appendTargets(q, bishop, side, bishopAttacks(q, occ) & opp, 0, list, count);
  }
  for (Bitboard rooks = pieceSets[rook] & mobile; rooks;) {
    int q = popLowestBit(rooks);
    appendTargets(q, rook, side, rookAttacks(q, occ) & opp, 0, list, count);
  }
  for (Bitboard queens = pieceSets[queen] & mobile; queens;) {
    int q = popLowestBit(queens);
    Bitboard a = queenAttacks(q, occ);
    appendTargets(q, queen, side, a & opp, 0, list, count);
  }

  // Along its pin line the only capture a pinned slider can make is the pinner.
  for (Bitboard sliders = (pieceSets[bishop] | pieceSets[rook] | pieceSets[queen]) & own & pinned; sliders;) {
    int q = popLowestBit(sliders);
    int code = pieceCodeAt(q);
    LineLookup along = pinLineLookup(code, lineRelation(q, kingSq));
    if (along) appendTargets(q, code, side, along(q, occ) & opp, 0, list, count);
  }
  return 0;
}
