#include "protocol/protocol.h"

int engineSide = -1;
int maxDepth = 32;
int timeLeft = 30000;
int movesPerSession = 0;
int levelBase = 5;
int incrementSeconds = 0;
int postMode = 1;
int ponderMode = 0;
int bookActive = 0;
int gameOver = 0;
uint32_t historyOffset = 0;

int clampDepth(int depth) {
  return depth < minDepthLimit ? minDepthLimit : depth > maxDepthLimit ? maxDepthLimit : depth;
}

int fullMovesDone() { return static_cast<int>(((moveCounters >> 1) & 0x3ff) + (historyOffset >> 1)); }
