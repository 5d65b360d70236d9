#include <csignal>
#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "protocol/protocol.h"

namespace {

// "-sd [depth [fen]]": fixed-depth play, as used for analysis and testing.
void applyCommandLine(int argc, char **argv) {
  if (argc < 2 || std::strncmp(argv[1], "-sd", 3) != 0) return;
  timeLeft = 99999999;
  fixedDepthMode = 1;
  if (argc > 2) {
    int depth = 0;
    if (std::sscanf(argv[2], "%d", &depth) == 1) maxDepth = clampDepth(depth);
  }
  if (argc > 3) {
    // The position is set up only when it is playable; either way the
    // engine waits for "go", as the caller asked to choose the moment.
    if (setupFen(argv[3])) {
      bookActive = 0;
      startGameRecord();
    } else {
      std::printf("tellusererror Illegal position\n");
    }
    engineSide = -1;
  }
}

}  // namespace

void engineStartup(int argc, char **argv) {
  // The interface must see every reply at once, and the input poll looks at
  // the descriptor, so nothing may wait in a stream buffer on either side.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  // Interfaces send SIGINT to interrupt thinking; the engine polls its input
  // instead, so the signal must not end the process.
  std::signal(SIGINT, SIG_IGN);
  initBitTables();
  initZobrist();
  // valueHash and moveHash are static storage and therefore already zero.
  initSquareMask();
  initAttackTables();
  searchHooks = {pollSearchInput, printIteration};
  findInstalledBook();
  newGame();
  applyCommandLine(argc, argv);
  initWeightTables();
}
