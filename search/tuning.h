// The search's tuning numbers, in one place: a change to any of them
// changes what the engine plays, and the bench signature with it.
#pragma once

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
