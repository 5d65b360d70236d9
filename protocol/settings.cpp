#include "protocol/game.h"
#include "protocol/xboard.h"

int engineSide = -1;
int levelBase = 5;
int postMode = 1;
int ponderMode = 0;
int gameOver = 0;
int fixedDepthMode = 0;
int depthSetting = defaultDepthSetting;
int timeLeft = defaultClockCentis;
int movesPerSession = 0;
int64_t incrementMillis = 0;
int64_t moveTimeMillis = 0;
int skillSetting = maxSkillLevel;
bool limitStrength = false;
int eloSetting = defaultElo;
bool humanPaceSetting = false;
int linesSetting = 1;
int moveOverheadMs = 0;
bool overheadGiven = false;
int protocolVersion = 1;
int analyzeMode = 0;
int analysisStale = 0;
int thinkingKind = thinkingOwnMove;
