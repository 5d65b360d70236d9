// The two hash tables, probed and then written for a run of keys as a node
// does on entry and on exit. Few keys stay in the cache; many keys spread
// over the whole table miss it, as most probes of a deep search do.
#include <benchmark/benchmark.h>

#include <vector>

#include "search/search.h"

namespace {

std::vector<uint64_t> spreadKeys(int64_t count) {
  std::vector<uint64_t> keys(static_cast<size_t>(count));
  uint64_t state = 0x9e3779b97f4a7c15ull;
  for (auto &key : keys) {
    // splitmix64: well spread and the same on every run.
    uint64_t z = state += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    key = z ^ (z >> 31);
  }
  return keys;
}

void valueHashBench(benchmark::State &state) {
  const std::vector<uint64_t> keys = spreadKeys(state.range(0));
  int value = 0;
  for (auto _ : state) {
    for (uint64_t key : keys) {
      benchmark::DoNotOptimize(probeValue(key, -50, 50));
      storeLowerBound(key, ++value & 0xff);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(valueHashBench)->Arg(16)->Arg(1 << 16);

void moveHashBench(benchmark::State &state) {
  const std::vector<uint64_t> keys = spreadKeys(state.range(0));
  Move move = 0x1234;
  for (auto _ : state) {
    for (uint64_t key : keys) {
      benchmark::DoNotOptimize(probeMove(key));
      storeMove(key, move ^= 0x41);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(moveHashBench)->Arg(16)->Arg(1 << 16);

}  // namespace
