// A move word from a hash table may belong to another position that shares
// the key. Making a word that does not fit the board corrupts the position,
// so every field is checked against the board before the one make/unmake
// that settles king safety.
#include "movegen/generatorParts.h"

namespace {

bool isPromotionPiece(int code) { return code == queen || code == knight || code == rook || code == bishop; }

bool pawnMoveFits(int from, int to, int captured, int side, Bitboard occ) {
  if (captured) return (pawnCaptureTargets[side][from] & squareMask[to]) != 0;
  int forward = side ? -8 : 8;
  if (to == from + forward) return true;
  return to == from + 2 * forward && (squareMask[from] & secondRankOf(side)) &&
         !(occ & squareMask[from + forward]);
}

// The generator's castling test, with the right's rook checked here
// instead of assumed; the word must be exactly the one the generator makes.
// Cold: few hash moves are castlings, and inlined it kept moveIsLegal out of
// the search.
[[gnu::cold]] bool castlingFits(Move move, int side, Bitboard checkers) {
  if (checkers) return false;
  const CastlingPath &path = castlingSetUp.paths[side][castlingWing(moveTo(move))];
  if (!(stateFlags & path.right) || path.kingTo != moveTo(move) || castlingMove(side, path) != move)
    return false;
  if (!(pieceSets[rook] & sideSets[side] & squareMask[path.rookFrom])) return false;
  return castlingAllowed(path, side, sideSets[0] | sideSets[1]);
}

bool reachable(int piece, int from, int to, int captured, int side, Bitboard occ) {
  Bitboard target = squareMask[to];
  switch (piece) {
    case pawn:
      return pawnMoveFits(from, to, captured, side, occ);
    case knight:
      return (knightTargets[from] & target) != 0;
    case king:
      return (kingTargets[from] & target) != 0;
    case bishop:
      return (bishopAttacks(from, occ) & target) != 0;
    case rook:
      return (rookAttacks(from, occ) & target) != 0;
    case queen:
      return ((queenAttacks(from, occ)) & target) != 0;
    default:
      return false;
  }
}

bool capturedFits(int piece, int from, int to, int captured, int side, Bitboard occ) {
  Bitboard target = squareMask[to];
  if (captured == noPiece) return !(occ & target);
  if (captured == enPassantPawn) {
    int ep = static_cast<int>(stateFlags & epSquareMask);
    if (piece != pawn || ep == 0 || to != ep || (occ & target)) return false;
    if (!(target & enPassantRankOf(side))) return false;
    int victim = (from & 0x38) | (to & 7);
    return (pieceSets[pawn] & sideSets[side ^ 1] & squareMask[victim]) != 0;
  }
  if (captured == king) return false;
  return (sideSets[side ^ 1] & target) && pieceCodeAt(to) == captured;
}

}  // namespace

bool moveIsLegal(Move move, int side, Bitboard checkers) {
  if (move == 0 || (move & ~moveBitsMask) || moveSide(move) != side) return false;
  // makeMove takes every king word two files wide, and every marked one, for
  // castling; the castling test covers the king's safety.
  if (isCastling(move)) return castlingFits(move, side, checkers);
  int from = moveFrom(move);
  int to = moveTo(move);
  int piece = movePiece(move);
  int captured = moveCaptured(move);
  int promotion = movePromotion(move);
  if (piece == noPiece || piece == enPassantPawn || from == to) return false;
  if (!(pieceSets[piece] & sideSets[side] & squareMask[from])) return false;

  Bitboard occ = sideSets[0] | sideSets[1];
  if (!capturedFits(piece, from, to, captured, side, occ)) return false;
  bool lastRank = side ? to < 8 : to >= 56;
  if ((piece == pawn && lastRank) ? !isPromotionPiece(promotion) : promotion != 0) return false;
  if (!reachable(piece, from, to, captured, side, occ)) return false;

  const SavedWords saved = saveWords();
  makeMove(move, side);
  bool safe = !squareAttacked(kingSquare[side], side);
  unmakeMove(move, side);
  restoreWords(saved);
  return safe;
}
