#include "search/movePicker.h"

// By victim, above the killer's key.
const int captureOrder[8] = {0, 9900001, 9900002, 0, 9900001, 9900002, 9900003, 9900004};

constinit thread_local uint64_t historyChanges;
constinit thread_local int moveKeys[maxPly][maxMoves];
constinit thread_local Move deferredMoves[maxPly][maxMoves];
