#include "search/movePicker.h"

constinit thread_local uint64_t historyChanges;
constinit thread_local int moveKeys[maxPly][maxMoves];
constinit thread_local Move deferredMoves[maxPly][maxMoves];
