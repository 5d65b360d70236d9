// The input poll that the search runs every 2,048 nodes, one load of the
// shipped book (what `new` costs: newGame is its handler) and the tables
// that start-up builds.
#include <benchmark/benchmark.h>

#include "board/board.h"
#include "book/book.h"
#include "protocol/game/game.h"
#include "protocol/game/inputLines.h"
#include "protocol/xboard/xboard.h"

namespace {

// The reader is fed directly, with no thread: empty (the poll that almost
// every search makes) or holding a command line.
void inputWaitingBench(benchmark::State &state) {
  static bool fed = false;
  setInputSource(nullptr);
  if (state.range(0) && !fed) {
    feedInput("xboard\n", 7);
    fed = true;
  }
  state.SetLabel(state.range(0) ? "a line waiting" : "nothing waiting");
  for (auto _ : state) benchmark::DoNotOptimize(inputWaiting());
}
BENCHMARK(inputWaitingBench)->Arg(0)->Arg(1);

void bookLoadBench(benchmark::State &state) {
  const char *shipped = bookFileName;
  bookFileName = KESTROVA_SOURCE_DIR "/kesbook.pgn";
  for (auto _ : state) {
    newGame();
    benchmark::ClobberMemory();
  }
  state.counters["lines"] = bookCount[0] + bookCount[1];
  if (bookCount[0] + bookCount[1] == 0) state.SkipWithError("the shipped book gave no line");
  bookFileName = shipped;
}
BENCHMARK(bookLoadBench)->Unit(benchmark::kMillisecond);

// Start-up's table builder; it fills its tables from nothing, so running it
// again gives the same tables. The key generator is left out: it draws from
// global state and must run once only.
void attackTablesBench(benchmark::State &state) {
  for (auto _ : state) {
    initAttackTables();
    initWeightTables();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(attackTablesBench)->Unit(benchmark::kMicrosecond);

}  // namespace
