#include <cstring>

#include "board/board.h"

const int32_t pieceValue[8] = {0, 100, 290, 0, 100, 310, 500, 950};

constinit thread_local Bitboard pieceSets[8];
constinit thread_local Bitboard sideSets[2];
constinit thread_local int32_t kingSquare[2];
constinit thread_local uint32_t stateFlags;
constinit thread_local uint32_t moveCounters;
constinit thread_local int32_t materialScore;
constinit thread_local uint64_t positionKey;
constinit thread_local uint64_t keyHistory[keyHistorySize];
constinit thread_local int32_t sideToMove;
constinit thread_local CastlingSetUp castlingSetUp{};
constinit thread_local uint32_t historyOffset;

int fullMovesDone() { return static_cast<int>((historyIndex() >> 1) + (historyOffset >> 1)); }

bool chess960 = false;

namespace {

// The squares from a to b on one rank, both included.
Bitboard rankSpan(int a, int b) {
  Bitboard span = 0;
  for (int sq = a < b ? a : b; sq <= (a < b ? b : a); ++sq) span |= squareMask[sq];
  return span;
}

}  // namespace

// A rook leaving or dying on its starting square takes that square's right
// with it; the king's own square needs no entry, a king move clears both
// rights.
void setCastlingRooks(const int32_t rookFrom[2][2], const int32_t kingFrom[2]) {
  for (auto &mask : castlingSetUp.keepMask) mask = epSquareMask | castleRightsMask;
  for (int side = 0; side < 2; ++side) {
    const int backRank = side ? 56 : 0;
    for (int wing = 0; wing < 2; ++wing) {
      const uint32_t right = (wing ? castleWhiteKing : castleWhiteQueen) << side;
      const int rookSq = rookFrom[side][wing];
      castlingSetUp.keepMask[rookSq >= 0 ? rookSq : backRank + (wing ? 7 : 0)] &= ~right;
      CastlingPath &path = castlingSetUp.paths[side][wing];
      path = {};
      path.rookFrom = rookSq;
      path.right = right;
      path.kingTo = backRank + (wing ? 6 : 2);
      path.rookTo = backRank + (wing ? 5 : 3);
      if (rookSq < 0) continue;
      const int kingSq = kingFrom[side];
      const Bitboard pieces = squareMask[kingSq] | squareMask[rookSq];
      path.kingCrosses = rankSpan(kingSq, path.kingTo) & ~(squareMask[kingSq] & ~squareMask[path.kingTo]);
      path.mustBeEmpty = (rankSpan(kingSq, path.kingTo) | rankSpan(rookSq, path.rookTo)) & ~pieces;
      path.rookFromTo = squareMask[rookSq] ^ squareMask[path.rookTo];
      path.rookKey = zobristTable[pieceKeyIndex(side, rook, rookSq)] ^
                     zobristTable[pieceKeyIndex(side, rook, path.rookTo)];
      path.liftRook = (rookSq & 7) != 0 && (rookSq & 7) != 7;
    }
  }
}

void setStandardCastling() {
  const int32_t corners[2][2] = {{0, 7}, {56, 63}};
  const int32_t kings[2] = {4, 60};
  setCastlingRooks(corners, kings);
}

PositionWords savePosition() {
  PositionWords w;
  std::memcpy(w.pieces, pieceSets, sizeof w.pieces);
  std::memcpy(w.sides, sideSets, sizeof w.sides);
  std::memcpy(w.kings, kingSquare, sizeof w.kings);
  w.flags = stateFlags;
  w.counters = moveCounters;
  w.material = materialScore;
  w.key = positionKey;
  w.side = sideToMove;
  w.offset = historyOffset;
  w.castling = castlingSetUp;
  return w;
}

void restorePosition(const PositionWords &w) {
  std::memcpy(pieceSets, w.pieces, sizeof pieceSets);
  std::memcpy(sideSets, w.sides, sizeof sideSets);
  std::memcpy(kingSquare, w.kings, sizeof kingSquare);
  stateFlags = w.flags;
  moveCounters = w.counters;
  materialScore = w.material;
  positionKey = w.key;
  sideToMove = w.side;
  historyOffset = w.offset;
  castlingSetUp = w.castling;
}
