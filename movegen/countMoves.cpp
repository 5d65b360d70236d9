// The number of moves generateMoves would list, without listing them: the
// same sets, counted instead of walked. Perft asks it at the last ply, where
// no move is made and the list would only be counted.
#include "movegen/generatorParts.h"

namespace {

// Each target of a pawn that reaches the last rank is four moves.
inline int pawnMoveCount(int square, int side, Bitboard targets) {
  int n = popCount(targets);
  return squareMask[square] & seventhRankOf(side) ? 4 * n : n;
}

// The moves of a set of pawns of side: single and double steps onto empty
// squares, captures of opp to either side.
inline int pawnSetMoves(Bitboard pawns, int side, Bitboard empty, Bitboard opp) {
  constexpr Bitboard notAFile = ~aFileSquares, notHFile = ~(aFileSquares << 7);
  if (side == 0) {
    Bitboard single = (pawns << 8) & empty;
    Bitboard twice = ((single & rank3) << 8) & empty;
    return popCount(single) + popCount(twice) + popCount((pawns << 7) & notHFile & opp) +
           popCount((pawns << 9) & notAFile & opp);
  }
  Bitboard single = (pawns >> 8) & empty;
  Bitboard twice = ((single & rank6) >> 8) & empty;
  return popCount(single) + popCount(twice) + popCount((pawns >> 9) & notHFile & opp) +
         popCount((pawns >> 7) & notAFile & opp);
}

// The king's targets that no enemy piece attacks: one or two are tested one
// by one, as the generator does; for more, one map of the enemy's attacks is
// cheaper. The map is taken with the king on its square: out of check, no
// enemy line reaches it, so it hides no square behind it.
int safeKingTargets(int side, Bitboard targets) {
  if (popCount(targets) <= 2) {
    int n = 0;
    while (targets) n += !squareAttacked(popLowestBit(targets), side);
    return n;
  }
  const Bitboard enemy = sideSets[side ^ 1];
  const Bitboard occ = sideSets[0] | sideSets[1];
  constexpr Bitboard notAFile = ~aFileSquares, notHFile = ~(aFileSquares << 7);
  const Bitboard pawns = pieceSets[pawn] & enemy;
  Bitboard attacked = side ? ((pawns << 7) & notHFile) | ((pawns << 9) & notAFile)
                           : ((pawns >> 9) & notHFile) | ((pawns >> 7) & notAFile);
  attacked |= kingTargets[kingSquare[side ^ 1]];
  for (Bitboard knights = pieceSets[knight] & enemy; knights;)
    attacked |= knightTargets[popLowestBit(knights)];
  for (Bitboard lines = (pieceSets[rook] | pieceSets[queen]) & enemy; lines;) {
    int q = popLowestBit(lines);
    attacked |= rookAttacks(q, occ);
  }
  for (Bitboard lines = (pieceSets[bishop] | pieceSets[queen]) & enemy; lines;) {
    int q = popLowestBit(lines);
    attacked |= bishopAttacks(q, occ);
  }
  return popCount(targets & ~attacked);
}

}  // namespace

int countMoves(Bitboard checkers, int side, int ply) {
  int kingSq = kingSquare[side];
  Bitboard pinned = pinnedSet(kingSq, side ^ 1);
  if (checkers) {
    moveCount[ply] = 0;
    generateEvasions(checkers, ~pinned, side, kingSq, moveLists[ply], moveCount[ply]);
    return moveCount[ply];
  }

  Bitboard own = sideSets[side];
  Bitboard opp = sideSets[side ^ 1];
  Bitboard occ = own | opp;
  Bitboard empty = ~occ;
  Bitboard mobile = own & ~pinned;
  int n = safeKingTargets(side, kingTargets[kingSq] & ~own);

  const Bitboard secondRank = secondRankOf(side);
  const Bitboard seventhRank = seventhRankOf(side);
  const int forward = side ? -8 : 8;
  const int epSquare = static_cast<int>(stateFlags & epSquareMask);

  // The free pawns all at once: each pushed or capturing set counted, four
  // moves for each target of a pawn that promotes.
  const Bitboard freePawns = pieceSets[pawn] & mobile;
  n += pawnSetMoves(freePawns & ~seventhRank, side, empty, opp);
  n += 4 * pawnSetMoves(freePawns & seventhRank, side, empty, opp);
  if (epSquare) {
    for (Bitboard takers = freePawns & ~seventhRank & pawnCaptureTargets[side ^ 1][epSquare]; takers;)
      n += !enPassantExposesKing(popLowestBit(takers), epSquare, side, kingSq);
  }

  for (Bitboard pawns = pieceSets[pawn] & own & pinned; pawns;) {
    int q = popLowestBit(pawns);
    int relation = lineRelation(q, kingSq);
    if (relation == sameRank) continue;
    Bitboard targets;
    if (relation == sameFile) {
      targets = pawnStepTargets[side][q] & empty;
      if (targets && (squareMask[q] & secondRank)) targets |= pawnStepTargets[side][q + forward] & empty;
    } else {
      int row = side + (relation == sameDiag ? 2 : 4);
      targets = (opp | (squareMask[epSquare] & enPassantRankOf(side))) & pawnCaptureTargets[row][q];
    }
    n += pawnMoveCount(q, side, targets);
  }

  for (Bitboard knights = pieceSets[knight] & mobile; knights;)
    n += popCount(knightTargets[popLowestBit(knights)] & ~own);

  if (stateFlags & castleRightsOf(side)) n += castlingCount(side, occ);
  for (Bitboard rooks = pieceSets[rook] & mobile; rooks;) {
    int q = popLowestBit(rooks);
    n += popCount(rookAttacks(q, occ) & ~own);
  }
  for (Bitboard bishops = pieceSets[bishop] & mobile; bishops;) {
    int q = popLowestBit(bishops);
    n += popCount(bishopAttacks(q, occ) & ~own);
  }
  for (Bitboard queens = pieceSets[queen] & mobile; queens;) {
    int q = popLowestBit(queens);
    n += popCount((queenAttacks(q, occ)) & ~own);
  }
  for (Bitboard sliders = (pieceSets[bishop] | pieceSets[rook] | pieceSets[queen]) & own & pinned; sliders;) {
    int q = popLowestBit(sliders);
    LineLookup along = pinLineLookup(pieceCodeAt(q), lineRelation(q, kingSq));
    if (along) n += popCount(along(q, occ) & ~own);
  }
  return n;
}
