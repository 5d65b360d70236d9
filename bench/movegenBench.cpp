// The generators, make and unmake, and the legality test of hash moves.
// Items processed are moves: generated, made and unmade, or tested.
#include <benchmark/benchmark.h>

#include "bench/positions.h"
#include "movegen/movegen.h"

namespace {

Bitboard sideToMoveCheckers() { return checkersOf(kingSquare[sideToMove], sideToMove); }

void generateMovesBench(benchmark::State &state) {
  if (!positions::setUp(state, positions::general)) return;
  const int side = sideToMove;
  const Bitboard checkers = sideToMoveCheckers();
  for (auto _ : state) {
    generateMoves(checkers, side, 0);
    benchmark::DoNotOptimize(moveCount[0]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * moveCount[0]);
}
BENCHMARK(generateMovesBench)->DenseRange(0, positions::lastIndex(positions::general));

void generateCapturesBench(benchmark::State &state) {
  if (!positions::setUp(state, positions::general)) return;
  const int side = sideToMove;
  const Bitboard checkers = sideToMoveCheckers();
  for (auto _ : state) {
    generateCaptures(checkers, side, 0);
    benchmark::DoNotOptimize(moveCount[0]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * moveCount[0]);
}
BENCHMARK(generateCapturesBench)->DenseRange(0, positions::lastIndex(positions::general));

// The evasion generator alone; the pin set that the callers compute first is
// computed once outside the loop.
void generateEvasionsBench(benchmark::State &state) {
  if (!positions::setUp(state, positions::inCheck)) return;
  const int side = sideToMove;
  const int kingSq = kingSquare[side];
  const Bitboard checkers = sideToMoveCheckers();
  const Bitboard notPinned = ~pinnedSet(kingSq, side ^ 1);
  int count = 0;
  for (auto _ : state) {
    count = 0;
    generateEvasions(checkers, notPinned, side, kingSq, moveLists[0], count);
    benchmark::DoNotOptimize(count);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(generateEvasionsBench)->DenseRange(0, positions::lastIndex(positions::inCheck));

// Every legal move made and unmade, with the three words restored as the
// search restores them.
void makeUnmakeBench(benchmark::State &state) {
  if (!positions::setUp(state, positions::general)) return;
  const int side = sideToMove;
  generateMoves(sideToMoveCheckers(), side, 0);
  const int count = moveCount[0];
  const Move *list = moveLists[0];
  for (auto _ : state) {
    const uint32_t flags = stateFlags, counters = moveCounters;
    const int32_t material = materialScore;
    for (int i = 0; i < count; ++i) {
      makeMove(list[i], side);
      benchmark::DoNotOptimize(positionKey);
      makeMove(list[i], side);
      stateFlags = flags, moveCounters = counters, materialScore = material;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(makeUnmakeBench)->DenseRange(0, positions::lastIndex(positions::general));

// The search asks this of every hash move; in the common case the word is a
// legal move of the position, so every check runs to the make and unmake.
void moveIsLegalBench(benchmark::State &state) {
  if (!positions::setUp(state, positions::general)) return;
  const int side = sideToMove;
  const Bitboard checkers = sideToMoveCheckers();
  generateMoves(checkers, side, 0);
  const int count = moveCount[0];
  const Move *list = moveLists[0];
  for (auto _ : state) {
    int legal = 0;
    for (int i = 0; i < count; ++i) legal += moveIsLegal(list[i], side, checkers);
    benchmark::DoNotOptimize(legal);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(moveIsLegalBench)->DenseRange(0, positions::lastIndex(positions::general));

}  // namespace
