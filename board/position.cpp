#include "board/board.h"

const int32_t pieceValue[8] = {0, 100, 290, 0, 100, 310, 500, 950};

Bitboard pieceSets[8];
Bitboard sideSets[2];
int32_t kingSquare[2];
uint32_t stateFlags;
uint32_t moveCounters;
int32_t materialScore;
uint64_t positionKey;
uint64_t keyHistory[keyHistorySize];
int32_t sideToMove;
uint32_t castleKeepMask[64];

// A rook leaving or dying on its corner takes that corner's right with it;
// the king's own squares need no entry, a king move clears both rights.
void initCastleKeepMask() {
  for (auto &mask : castleKeepMask) mask = 0x3ff;
  castleKeepMask[7] &= ~0x40u;
  castleKeepMask[63] &= ~0x80u;
  castleKeepMask[0] &= ~0x100u;
  castleKeepMask[56] &= ~0x200u;
}
