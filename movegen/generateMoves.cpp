// The legal generator. Legality is built in: pinned pieces keep to their pin
// line, king destinations are tested for attacks, castling tests its squares
// and en passant tests the rank it empties. The emission order is the
// search's default move order, so every block below keeps it.
#include "movegen/generatorParts.h"

constinit thread_local Move moveLists[maxPly][maxMoves];
constinit thread_local int moveCount[maxPly];

int pieceOn(int sq) { return pieceCodeAt(sq); }

namespace {

void tryCastling(int rookSq, int side, Bitboard occ, Move *list, int &count) {
  if (Move castling = castlingOf(rookSq, side, occ)) list[count++] = castling;
}

}  // namespace

int generateMoves(Bitboard checkers, int side, int ply) {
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
  appendKingMoves(kingSq, side, kingTargets[kingSq] & empty, false, list, count);

  const Bitboard secondRank = secondRankOf(side);
  const Bitboard seventhRank = seventhRankOf(side);
  const int forward = side ? -8 : 8;
  const int epSquare = static_cast<int>(stateFlags & epSquareMask);

  for (Bitboard pawns = pieceSets[pawn] & mobile; pawns;) {
    int q = popLowestBit(pawns);
    Bitboard pushes = pawnStepTargets[side][q] & empty;
    if (pushes && (squareMask[q] & secondRank)) pushes |= pawnStepTargets[side][q + forward] & empty;
    Bitboard caps = pawnCaptureTargets[side][q] & opp;
    if (squareMask[q] & seventhRank) {
      appendPromotions(q, side, caps, pushes, list, count);
      continue;
    }
    if (epSquare && (pawnCaptureTargets[side][q] & squareMask[epSquare]) &&
        !enPassantExposesKing(q, epSquare, side, kingSq))
      caps |= squareMask[epSquare];
    appendTargets(q, pawn, side, caps, pushes, list, count);
  }

  for (Bitboard pawns = pieceSets[pawn] & own & pinned; pawns;) {
    int q = popLowestBit(pawns);
    int relation = lineRelation(q, kingSq);
    if (relation == sameRank) continue;
    Bitboard caps = 0, pushes = 0;
    if (relation == sameFile) {
      pushes = pawnStepTargets[side][q] & empty;
      if (pushes && (squareMask[q] & secondRank)) pushes |= pawnStepTargets[side][q + forward] & empty;
    } else {
      // The diagonal pin keeps an en-passant capture along it legal.
      int row = side + (relation == sameDiag ? 2 : 4);
      caps = (opp | (squareMask[epSquare] & enPassantRankOf(side))) & pawnCaptureTargets[row][q];
    }
    if (squareMask[q] & seventhRank)
      appendPromotions(q, side, caps, pushes, list, count);
    else
      appendTargets(q, pawn, side, caps, pushes, list, count);
  }

  for (Bitboard knights = pieceSets[knight] & mobile; knights;) {
    int q = popLowestBit(knights);
    appendTargets(q, knight, side, knightTargets[q] & opp, knightTargets[q] & empty, list, count);
  }

  const bool mayCastle = (stateFlags & castleRightsMask) != 0;
  for (Bitboard rooks = pieceSets[rook] & mobile; rooks;) {
    int q = popLowestBit(rooks);
    Bitboard a = rookAttacks(q, occ);
    appendTargets(q, rook, side, a & opp, a & empty, list, count);
    if (mayCastle) tryCastling(q, side, occ, list, count);
  }

  for (Bitboard bishops = pieceSets[bishop] & mobile; bishops;) {
    int q = popLowestBit(bishops);
    Bitboard a = bishopAttacks(q, occ);
    appendTargets(q, bishop, side, a & opp, a & empty, list, count);
  }

  for (Bitboard queens = pieceSets[queen] & mobile; queens;) {
    int q = popLowestBit(queens);
    Bitboard a = queenAttacks(q, occ);
    appendTargets(q, queen, side, a & opp, a & empty, list, count);
  }

  // A pinned slider moves along the whole line between its first blockers:
  // towards its king, towards the pinner, or onto the pinner.
  for (Bitboard sliders = (pieceSets[bishop] | pieceSets[rook] | pieceSets[queen]) & own & pinned; sliders;) {
    int q = popLowestBit(sliders);
    int code = pieceCodeAt(q);
    LineLookup along = pinLineLookup(code, lineRelation(q, kingSq));
    if (!along) continue;
    Bitboard a = along(q, occ);
    appendTargets(q, code, side, a & opp, a & empty, list, count);
  }
  return 0;
}
