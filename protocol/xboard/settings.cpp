#include "protocol/xboard/xboard.h"

int engineSide = -1;
int levelBase = 5;
int postMode = 1;
int ponderMode = 0;
int timeLeft = defaultClockCentis;
int movesPerSession = 0;
int64_t incrementMillis = 0;
int64_t moveTimeMillis = 0;
int protocolVersion = 1;
int analyzeMode = 0;
int analysisStale = 0;
int thinkingKind = thinkingOwnMove;
