// Every change to pieceSets, sideSets and positionKey below is an XOR that
// depends on the move word alone, so a second call undoes it exactly; the
// caller puts back the SavedWords.
#include "movegen/movegen.h"

namespace {

inline uint64_t pieceKey(int side, int code, int square) {
  return zobristTable[pieceKeyIndex(side, code, square)];
}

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

}  // namespace

void makeMove(Move move, int side) {
  int from = moveFrom(move);
  int to = moveTo(move);
  int piece = movePiece(move);
  int captured = moveCaptured(move);
  uint32_t flags = stateFlags & castleRightsMask;

  Bitboard fromTo = squareMask[from] ^ squareMask[to];
  pieceSets[piece] ^= fromTo;
  sideSets[side] ^= fromTo;
  moveCounters += oneMoveCounters;
  positionKey ^= pieceKey(side, piece, from) ^ pieceKey(side, piece, to);

  if (captured) {
    int victimSquare = to;
    int victim = captured;
    if (captured == enPassantPawn) {
      victimSquare = (from & 0x38) | (to & 7);
      victim = pawn;
    }
    if (captured == rook && (flags & castleRightsMask)) flags &= castleKeepMask[to];
    Bitboard m = squareMask[victimSquare];
    sideSets[side ^ 1] ^= m;
    pieceSets[victim] ^= m;
    moveCounters &= historyIndexMask;
    positionKey ^= pieceKey(side ^ 1, victim, victimSquare);
    materialScore += side == 0 ? pieceValue[victim] : -pieceValue[victim];
  }

  switch (piece) {
    case pawn:
      if (to - from == 16 || from - to == 16) {
        flags |= static_cast<uint32_t>(from ^ 0x18);
      } else if (to < 8 || to >= 56) {
        int promoted = movePromotion(move);
        Bitboard m = squareMask[to];
        pieceSets[pawn] ^= m;
        pieceSets[promoted] ^= m;
        positionKey ^= pieceKey(side, promoted, to) ^ pieceKey(side, pawn, to);
        materialScore += side == 0 ? pieceValue[promoted] - 100 : 100 - pieceValue[promoted];
      }
      moveCounters &= historyIndexMask;
      break;
    case king:
      kingSquare[side] = kingSquare[side] == from ? to : from;
      flags &= ~castleRightsOf(side);
      if (((from ^ to) & 3) == 2) moveCastlingRook(side, to);
      break;
    case rook:
      if (flags & castleRightsMask) flags &= castleKeepMask[from];
      break;
    default:
      break;
  }
  stateFlags = flags;
}
