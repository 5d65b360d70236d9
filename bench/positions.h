// The fixed positions of the microbenchmarks. Every family runs once per
// position of its table (the benchmark's argument is the index), so that a
// change shows up on the kind of position it affects.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

#include "board/board.h"

namespace positions {

// Quiet and tactical positions without check, opening to endgame.
inline const char *const general[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r1k4r/ppp1bq1p/2n1N3/6B1/3p2Q1/8/PPP2PPP/R5K1 w - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};

// The side to move is in check: by a bishop with interpositions, by a pawn
// that can be taken en passant, twice (king moves only), by a bishop through
// a pin-rich position.
inline const char *const inCheck[] = {
    "rnbqk1nr/pppp1ppp/8/4p3/1b1P4/8/PPP1PPPP/RNBQKBNR w KQkq - 1 3",
    "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
    "4k3/8/8/8/8/5n2/8/r3K3 w - - 0 1",
    "rnbqkbnr/ppp2ppp/3p4/1B2p3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
};

// Middlegames for the evaluation, with pieces on both wings.
inline const char *const middlegames[] = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r2q1rk1/pp2bppp/2n1pn2/2pp4/3P1B2/2P1PN2/PP1NBPPP/R2QK2R w KQ - 0 8",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2NB4/PPP1Q1PP/2KR3R w - - 2 13",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 11",
    "r4rk1/1b2qppp/p1n1pn2/1p6/3P4/P1NB1N2/1P1Q1PPP/R3R1K1 b - - 3 16",
    "3r1rk1/pp3pp1/2p1bq1p/4n3/2P1P3/2N1BP2/PP2Q1PP/3R1RK1 w - - 1 19",
    "r1bq1rk1/pp3pbp/2np1np1/2p1p3/2P1P3/2NP1NP1/PP3PBP/R1BQ1RK1 w - - 0 9",
    "2kr3r/ppqb1p2/2n1pn1p/2bp2p1/8/2PBPNB1/PPQN1PPP/R4RK1 w - - 2 13",
};

template <size_t n>
constexpr int lastIndex(const char *const (&)[n]) {
  return static_cast<int>(n) - 1;
}

// Sets up the position of the run's argument and names the run after it;
// false (and the run marked as failed) when the text is refused.
template <size_t n>
bool setUp(benchmark::State &state, const char *const (&table)[n]) {
  const char *fen = table[state.range(0)];
  state.SetLabel(fen);
  if (setupFen(fen)) return true;
  state.SkipWithError("position refused");
  return false;
}

}  // namespace positions
