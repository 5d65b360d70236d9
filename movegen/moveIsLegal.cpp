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

// The same conditions as the generator's castling test, with the king's
// square and the rook checked here instead of assumed.
bool castlingFits(int from, int to, int side, Bitboard checkers, Bitboard occ) {
  int home = side ? 60 : 4;
  if (from != home || checkers) return false;
  bool kingSide = to == home + 2;
  if (!kingSide && to != home - 2) return false;
  const uint32_t right = (kingSide ? castleWhiteKing : castleWhiteQueen) << side;
  if (!(stateFlags & right)) return false;
  int rookSq = kingSide ? home + 3 : home - 4;
  if (!(pieceSets[rook] & sideSets[side] & squareMask[rookSq])) return false;
  int pass = kingSide ? home + 1 : home - 1;
  if (!(rankAttacks(rookSq, occ) & squareMask[pass]) || (occ & squareMask[pass])) return false;
  return !squareAttacked(pass, side) && !squareAttacked(to, side);
}

bool reachable(int piece, int from, int to, int captured, int side, Bitboard checkers, Bitboard occ) {
  Bitboard target = squareMask[to];
  switch (piece) {
    case pawn:
      return pawnMoveFits(from, to, captured, side, occ);
    case knight:
      return (knightTargets[from] & target) != 0;
    case king:
      // makeMove takes every king word two files wide for castling.
      if (((from ^ to) & 3) == 2) return !captured && castlingFits(from, to, side, checkers, occ);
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
  if (!reachable(piece, from, to, captured, side, checkers, occ)) return false;

  const SavedWords saved = saveWords();
  makeMove(move, side);
  bool safe = !squareAttacked(kingSquare[side], side);
  unmakeMove(move, side);
  restoreWords(saved);
  return safe;
}
