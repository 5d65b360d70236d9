#include "search/search.h"

// Capture ordering by victim, above the killer's 9900000.
const int captureOrder[8] = {0, 9900001, 9900002, 0, 9900001, 9900002, 9900003, 9900004};

Move principalLine[maxPly][maxPly];
int principalLength[maxPly];
Move killerMoves[128];
int historyCounts[4096];
uint64_t nodeCount;
uint64_t quiesceCount;

int stopFlag;
uint64_t softLimit;
uint64_t hardLimit;
uint64_t thinkStart;
int scoreDropped;
int iterationDepth;
int iterationScore[maxPly];

int inputPolling = 1;
uint32_t thinkElapsed;
