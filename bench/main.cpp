#include <benchmark/benchmark.h>

#include "board/board.h"

// The tables are built once for every benchmark, as the engine does at start-up.
int main(int argc, char **argv) {
  initBoardTables();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
