// The input poll that the search runs every 2,048 nodes, one load of the
// shipped book (what `new` costs: newGame is its handler) and the tables
// that start-up builds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "board/board.h"
#include "book/book.h"
#include "protocol/protocol.h"

namespace {

// Standard input is replaced by a pipe for the run: empty (the poll that
// almost every search makes) or holding a command line.
void inputWaitingBench(benchmark::State &state) {
  int ends[2];
  const int savedInput = dup(0);
  if (savedInput < 0 || pipe(ends) != 0 || dup2(ends[0], 0) < 0) {
    state.SkipWithError("no pipe for standard input");
    return;
  }
  if (state.range(0) && write(ends[1], "xboard\n", 7) != 7) state.SkipWithError("pipe not written");
  state.SetLabel(state.range(0) ? "a line waiting" : "nothing waiting");
  for (auto _ : state) benchmark::DoNotOptimize(inputWaiting());
  dup2(savedInput, 0);
  close(savedInput);
  close(ends[0]);
  close(ends[1]);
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
