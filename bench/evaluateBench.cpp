#include <benchmark/benchmark.h>

#include "eval/eval.h"
#include "protocol/protocol.h"

namespace {

const char *const middlegames[] = {
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "r2q1rk1/pp2bppp/2n1pn2/2pp4/3P1B2/2P1PN2/PP1NBPPP/R2QK2R w KQ - 0 8",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2NB4/PPP1Q1PP/2KR3R w - - 2 13",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 11",
    "r4rk1/1b2qppp/p1n1pn2/1p6/3P4/P1NB1N2/1P1Q1PPP/R3R1K1 b - - 3 16",
    "3r1rk1/pp3pp1/2p1bq1p/4n3/2P1P3/2N1BP2/PP2Q1PP/3R1RK1 w - - 1 19",
    "r1bq1rk1/pp3pbp/2np1np1/2p1p3/2P1P3/2NP1NP1/PP3PBP/R1BQ1RK1 w - - 0 9",
    "2kr3r/ppqb1p2/2n1pn1p/2bp2p1/8/2PBPNB1/PPQN1PPP/R4RK1 w - - 2 13",
};
constexpr int positionCount = sizeof(middlegames) / sizeof(middlegames[0]);

// One position per run, set up outside the timed loop; evaluate does not
// change the position, so every iteration sees the same one.
void evaluatePosition(benchmark::State &state) {
  const char *fen = middlegames[state.range(0)];
  if (!setupFen(fen)) {
    state.SkipWithError("position refused");
    return;
  }
  const int side = sideToMove;
  for (auto _ : state) benchmark::DoNotOptimize(evaluate(side));
  state.SetLabel(fen);
}
BENCHMARK(evaluatePosition)->DenseRange(0, positionCount - 1);

}  // namespace
