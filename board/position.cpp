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
uint32_t castleKeepMask[64];
constinit thread_local uint32_t historyOffset;

int fullMovesDone() { return static_cast<int>((historyIndex() >> 1) + (historyOffset >> 1)); }

// A rook leaving or dying on its corner takes that corner's right with it;
// the king's own squares need no entry, a king move clears both rights.
void initCastleKeepMask() {
  for (auto &mask : castleKeepMask) mask = epSquareMask | castleRightsMask;
  castleKeepMask[7] &= ~castleWhiteKing;
  castleKeepMask[63] &= ~castleBlackKing;
  castleKeepMask[0] &= ~castleWhiteQueen;
  castleKeepMask[56] &= ~castleBlackQueen;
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
}

bool samePosition(const PositionWords &a, const PositionWords &b) {
  return std::memcmp(a.pieces, b.pieces, sizeof a.pieces) == 0 &&
         std::memcmp(a.sides, b.sides, sizeof a.sides) == 0 && a.kings[0] == b.kings[0] &&
         a.kings[1] == b.kings[1] && a.flags == b.flags && a.counters == b.counters &&
         a.material == b.material && a.key == b.key && a.side == b.side && a.offset == b.offset;
}
