/*
 * Gives the global settings their starting values: full strength, book on.
 */
#include "protocol/game/game.h"

int gameOver = 0;
int fixedDepthMode = 0;
int depthSetting = defaultDepthSetting;
int skillSetting = maxSkillLevel;
bool limitStrength = false;
int eloSetting = defaultElo;
bool humanPaceSetting = false;
int linesSetting = 1;
bool ownBook = true;
bool uciAnalyseMode = false;
bool uciPonder = false;
int moveOverheadMs = 0;
// Turned true by applyOverhead once it accepts a value.
bool overheadGiven = false;
