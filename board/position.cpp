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
