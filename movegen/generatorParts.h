// Building blocks that the three generators share. Kept inline here because
// they run once per generated move.
#pragma once

#include "movegen/movegen.h"

constexpr Bitboard rank1 = 0x00000000000000ffull;
constexpr Bitboard rank2 = 0x000000000000ff00ull;
constexpr Bitboard rank3 = 0x0000000000ff0000ull;
constexpr Bitboard rank4 = 0x00000000ff000000ull;
constexpr Bitboard rank5 = 0x000000ff00000000ull;
constexpr Bitboard rank6 = 0x0000ff0000000000ull;
constexpr Bitboard rank7 = 0x00ff000000000000ull;
constexpr Bitboard rank8 = 0xff00000000000000ull;

inline Bitboard secondRankOf(int side) { return side ? rank7 : rank2; }
inline Bitboard seventhRankOf(int side) { return side ? rank2 : rank7; }
// Where a pawn of side lands when it takes en passant.
inline Bitboard enPassantRankOf(int side) { return side ? rank3 : rank6; }

// The order of the tests fixes the answer of pieceOn; 4 for an empty square
// is what gives an en-passant capture its captured code.
inline int pieceCodeAt(int sq) {
  Bitboard m = squareMask[sq];
  if (pieceSets[pawn] & m) return pawn;
  if (pieceSets[knight] & m) return knight;
  if (pieceSets[bishop] & m) return bishop;
  if (pieceSets[rook] & m) return rook;
  if (pieceSets[queen] & m) return queen;
  if (pieceSets[king] & m) return king;
  return enPassantPawn;
}

// Captures first, each with its victim's code, then the quiet moves. The
// fields that all of them share are put together once.
inline void appendTargets(int from, int piece, int side, Bitboard captures, Bitboard quiets, Move *list,
                          int &count, int promotion = noPiece) {
  const Move shared = moveWord(from, 0, piece, side, noPiece, promotion);
  while (captures) {
    int t = popLowestBit(captures);
    list[count++] = shared | moveWord(0, t, noPiece, 0, pieceCodeAt(t));
  }
  while (quiets) {
    int t = popLowestBit(quiets);
    list[count++] = shared | moveWord(0, t, noPiece, 0);
  }
}

inline void appendPromotionSet(int from, int to, int side, int captured, Move *list, int &count) {
  list[count++] = moveWord(from, to, pawn, side, captured, queen);
  list[count++] = moveWord(from, to, pawn, side, captured, knight);
  list[count++] = moveWord(from, to, pawn, side, captured, rook);
  list[count++] = moveWord(from, to, pawn, side, captured, bishop);
}

inline void appendPromotions(int origin, int side, Bitboard captures, Bitboard pushes, Move *list,
                             int &count) {
  while (captures) {
    int t = popLowestBit(captures);
    appendPromotionSet(origin, t, side, pieceCodeAt(t), list, count);
  }
  while (pushes) {
    int t = popLowestBit(pushes);
    appendPromotionSet(origin, t, side, noPiece, list, count);
  }
}

// Same seven tests as isAttacked, in the same order; inline for the king
// moves and castling squares of the generators.
inline bool squareAttacked(int sq, int side) {
  Bitboard enemy = sideSets[side ^ 1];
  if (pawnCaptureTargets[side][sq] & enemy & pieceSets[pawn]) return true;
  if (knightTargets[sq] & enemy & pieceSets[knight]) return true;
  if (kingTargets[sq] & enemy & pieceSets[king]) return true;
  Bitboard occ = sideSets[0] | sideSets[1];
  Bitboard rookMovers = (pieceSets[rook] | pieceSets[queen]) & enemy;
  if (rookAttacks(sq, occ) & rookMovers) return true;
  Bitboard bishopMovers = (pieceSets[bishop] | pieceSets[queen]) & enemy;
  return (bishopAttacks(sq, occ) & bishopMovers) != 0;
}

// King moves to the squares of targets that no enemy piece attacks, captures
// with their victim's code.
inline void appendKingMoves(int kingSq, int side, Bitboard targets, bool captures, Move *list, int &count) {
  while (targets) {
    int to = popLowestBit(targets);
    if (squareAttacked(to, side)) continue;
    list[count++] = moveWord(kingSq, to, king, side, captures ? pieceCodeAt(to) : noPiece);
  }
}

// Whether the side, not in check, may castle along path now: the squares
// the king and rook cross empty, and none of those the king crosses or lands
// on attacked. The rook is lifted for those tests when it may stand between
// an enemy piece on the back rank and the king's squares: once it has moved
// that piece would attack the castled king.
inline bool castlingAllowed(const CastlingPath &path, int side, Bitboard occ) {
  if (occ & path.mustBeEmpty) return false;
  const Bitboard lifted = path.liftRook ? squareMask[path.rookFrom] : 0;
  sideSets[side] ^= lifted;
  bool safe = true;
  for (Bitboard crossed = path.kingCrosses; crossed && safe;)
    safe = !squareAttacked(popLowestBit(crossed), side);
  sideSets[side] ^= lifted;
  return safe;
}

// The castling that belongs to the rook on rookSq, or 0: a right whose rook
// is missing, pinned or away from its square gives nothing. The king's own
// square is not tested because the generators only get here when the side
// is not in check.
inline Move castlingOf(int rookSq, int side, Bitboard occ) {
  for (int wing = 1; wing >= 0; --wing) {
    const CastlingPath &path = castlingSetUp.paths[side][wing];
    if (!(stateFlags & path.right) || path.rookFrom != rookSq) continue;
    return castlingAllowed(path, side, occ) ? castlingMove(side, path) : 0;
  }
  return 0;
}

// How many castlings the side, not in check, has now. A right's rook is
// always on its square, and never pinned when the castling is otherwise
// allowed (a pinner on the back rank would attack the castled king), so the
// rights alone say which paths to test.
inline int castlingCount(int side, Bitboard occ) {
  int n = 0;
  for (int wing = 1; wing >= 0; --wing) {
    const CastlingPath &path = castlingSetUp.paths[side][wing];
    if ((stateFlags & path.right) && castlingAllowed(path, side, occ)) ++n;
  }
  return n;
}

// An en-passant capture takes two pawns off the capturer's rank at once,
// which can open that rank between the own king and an enemy rook or queen;
// the pin sets cannot see this, since neither pawn alone is pinned.
inline bool enPassantExposesKing(int origin, int epSquare, int side, int kingSq) {
  Bitboard victim = squareMask[epSquare ^ 8];
  sideSets[side ^ 1] ^= victim;
  Bitboard occ = sideSets[0] | sideSets[1];
  Bitboard seen = rankAttacks(origin, occ) & occ;
  bool exposed =
      (seen & squareMask[kingSq]) && (seen & (pieceSets[rook] | pieceSets[queen]) & sideSets[side ^ 1]);
  sideSets[side ^ 1] ^= victim;
  return exposed;
}
