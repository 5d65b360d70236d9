// The search's tuning numbers, in one place: a change to any of them
// changes what the engine plays, and but for the time rules at the end the
// bench signature with it.
#pragma once

#include <cstdint>

// The clock and the input are polled every 2,048 nodes, about a millisecond
// of search: at fast time controls a coarser poll overran small clocks, and
// a pondering search took too long to notice the opponent's move. A first
// iteration (at most a root and its legal moves) always ends before it.
constexpr int pollInterval = 0x7ff;

// A check, and the only legal move, are searched a ply deeper: the line is
// forcing, and a single reply costs little to look past.
constexpr int checkExtension = 1;

// The null move is tried with at least nullMoveMinDepth plies left and at
// least nullMoveMinPieces of the side's pieces that are neither pawns nor
// pinned, its king counted: with fewer, zugzwang makes passing look better
// than it is.
constexpr int nullMoveMinDepth = 2;
constexpr int nullMoveMinPieces = 3;
// After the null move the opponent searches half the depth, less the ply
// the null move took.
constexpr int nullMoveDepth(int depth) { return depth / 2 - 1; }

// Internal iterative deepening: a node without a hash move and with at
// least iidMinDepth plies left first searches itself iidReduction plies
// shallower, to find a first move worth trying.
constexpr int iidMinDepth = 4;
constexpr int iidReduction = 3;

// The root's first move scoring more than scoreDropMargin below the last
// iteration's score lets the search run past its soft time limit, until a
// move scores more than the last score less scoreRecoveryMargin (both in
// centipawns).
constexpr int scoreDropMargin = 40;
constexpr int scoreRecoveryMargin = 20;

// Quiescence stands pat on material alone when it is lazyMargin above beta,
// and skips the evaluation when it is lazyMargin below alpha: the
// positional terms rarely reach that far.
constexpr int lazyMargin = 200;

// With helper threads, a node with at least splitMinDepth plies left puts
// off the moves that another thread is searching there: below it a subtree
// costs less than the look in the shared table.
constexpr int splitMinDepth = 3;

// ---------------------------------------------------------------------------
// The time rules (search/timeRules.cpp). They decide how long a move takes
// on a clock, and so what the engine plays there, but not what a search to
// a fixed depth finds: the bench signature stays.

// A share of a time, rounded down.
struct TimeShare {
  int numerator, denominator;
};

// The hard limit: the clock must last the game, and a move that took more
// than a fifth of it would leave too little for the moves after it. An
// increment gives part of each move's time back, so with one the move may
// take three tenths.
constexpr TimeShare hardLimitShare{1, 5};
constexpr TimeShare hardLimitShareWithIncrement{3, 10};

// An iteration starts only while no more than half of the soft limit has
// passed: an iteration tends to take longer than all the earlier ones
// together, so one started later would run past the soft limit and end at
// the hard one, its work mostly lost.
constexpr TimeShare iterationStartShare{1, 2};

// A fixed time for the move is the hard limit, and the soft limit this many
// times it: with iterationStartShare, iterations start until the time is
// spent, and no soft limit ends the move early, as a time asked for is
// meant to be used.
constexpr int moveTimeSoftFactor = 2;

// The root moves are reported (UCI's currmove) once the search is this far
// in: before it they come faster than anyone reads, and every line is
// output the interface has to take in.
constexpr uint64_t rootMoveReportDelayMs = 1000;
