// Search: the two hash tables, static exchange evaluation, the alpha-beta
// and quiescence searches and the thinking driver.
#pragma once

#include "movegen/movegen.h"

// ---------------------------------------------------------------------------
// Hash tables. Both are direct-mapped, one 64-bit entry per slot, static
// storage (zero at load, never cleared again).
//
// valueHash entry: bits 0-15 value + 32768; bit 16 bound kind (1 upper,
// 0 lower); bits 17-20 zero; bits 21-63 the key's bits 21-63.
// moveHash entry: bits 0-21 the move; bits 22-63 the key's bits 22-63.

constexpr uint64_t valueHashSize = 1ull << 21;
constexpr uint64_t moveHashSize = 1ull << 22;
extern uint64_t valueHash[valueHashSize];
extern uint64_t moveHash[moveHashSize];

uint64_t valueKey(int side, int depth);

enum ValueProbe { probeNone, probeReturnAlpha, probeReturnBeta, probeNoNull };
ValueProbe probeValue(uint64_t key, int alpha, int beta);
void storeLowerBound(uint64_t key, int value);
void storeUpperBound(uint64_t key, int value);
Move probeMove(uint64_t key);  // 0 when no hash move
void storeMove(uint64_t key, Move move);

// ---------------------------------------------------------------------------
// Static exchange: material balance of the exchange on the move's
// destination, from the mover's view.
int staticExchange(Move move);

// ---------------------------------------------------------------------------
// Search state

constexpr int mateValue = 32000;
extern const int captureOrder[8];
extern Move principalLine[maxPly][maxPly];
extern int principalLength[maxPly];
extern Move killerMoves[128];
extern int historyCounts[4096];
extern uint64_t nodeCount;
extern uint64_t quiesceCount;

extern int stopFlag;
extern uint64_t softLimit;
extern uint64_t hardLimit;
extern uint64_t thinkStart;
extern int scoreDropped;
extern int iterationDepth;
extern int iterationScore[maxPly];

int alphaBeta(Bitboard checkers, int side, int depth, int ply, int alpha, int beta, int pvNode,
              int nullAllowed);
int quiesce(Bitboard checkers, int side, int ply, int alpha, int beta);
// The quiescence body after the ply limit and the saving of the three
// words; alphaBeta runs it at depth 0.
int quiesceBody(Bitboard checkers, int side, int ply, int alpha, int beta);

// The search polls standard input every 65,536 nodes; programs that search
// without a protocol peer (the bench, the tests) switch that off.
extern int inputPolling;
extern uint32_t thinkElapsed;  // milliseconds spent by the last findMove

// Everything of thinking but the output: resets the counters, sets the time
// limits, consults the book and deepens. Returns the move to play, or 0 when
// the side to move has none (or when pondering).
Move findMove(int ponder);

// Thinks for sideToMove; returns the resultCode of the played move, or -1
// when pondering or when no move could be played.
int think(int ponder);
