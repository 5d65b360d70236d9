// The static evaluation and the static exchange of captures.
#include <benchmark/benchmark.h>

#include "bench/positions.h"
#include "eval/eval.h"
#include "search/search.h"

namespace {

// evaluate does not change the position, so every iteration sees the same one.
void evaluateBench(benchmark::State &state) {
  if (!positions::setUp(state, positions::middlegames)) return;
  const int side = sideToMove;
  for (auto _ : state) benchmark::DoNotOptimize(evaluate(side));
}
BENCHMARK(evaluateBench)->DenseRange(0, positions::lastIndex(positions::middlegames));

// Every capture and queen promotion that the quiescence search would
// consider (the start position, which has none, is left out); items
// processed are exchanges.
void staticExchangeBench(benchmark::State &state) {
  if (!positions::setUp(state, positions::general)) return;
  const int side = sideToMove;
  generateCaptures(checkersOf(kingSquare[side], side), side, 0);
  const int count = moveCount[0];
  const Move *list = moveLists[0];
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += staticExchange(list[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(staticExchangeBench)->DenseRange(1, positions::lastIndex(positions::general));

}  // namespace
