#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book.h"
#include "protocol/entry.h"
#include "protocol/xboard/xboard.h"

namespace {

// "-sd [depth [fen]]": fixed-depth play, as used for analysis and testing.
// Returns the arguments it took. The depth is one the command line's check
// let through; the position is refused here, where it can be set up.
int applySd(int argc, char **argv) {
  timeLeft = static_cast<int>(unlimitedClockMs / 10);  // centiseconds
  fixedDepthMode = 1;
  int taken = 0;
  if (taken < argc && !isCommandLineOption(argv[taken])) {
    int depth = 0;
    const char *text = argv[taken];
    if (readInt(text, depth)) depthSetting = clampDepth(depth);
    ++taken;
  }
  if (taken == 1 && taken < argc && !isCommandLineOption(argv[taken])) {
    // The engine waits for "go", as the caller asked to choose the moment.
    if (!setUpGame(argv[taken])) {
      std::fprintf(stderr, "kestrova: -sd: not a playable position \"%s\"\n", argv[taken]);
      std::exit(2);
    }
    engineSide = -1;
    ++taken;
  }
  return taken;
}

// "-threads N", "-hash MB", "-skill N", "-elo N", "-overhead MS" and "-sd ...", in
// any order, as checkCommandLine let them through.
void applyCommandLine(int argc, char **argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-threads") && i + 1 < argc)
      applyThreadsOrTell(argv[++i]);
    else if (!std::strcmp(argv[i], "-hash") && i + 1 < argc)
      applyHashOrTell(argv[++i]);
    else if (!std::strcmp(argv[i], "-skill") && i + 1 < argc)
      applySkillOrTell(argv[++i]);
    else if (!std::strcmp(argv[i], "-elo") && i + 1 < argc)
      applyEloOrTell(argv[++i]);
    else if (!std::strcmp(argv[i], "-overhead") && i + 1 < argc)
      applyOverheadOrTell(argv[++i]);
    else if (!std::strncmp(argv[i], "-sd", 3))
      i += applySd(argc - i - 1, argv + i + 1);
  }
}

}  // namespace

void engineStartup(int argc, char **argv) {
  // The interface must see every reply at once, and byte for byte as
  // written: a newline stays a newline on Windows too.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  checkCommandLine(argc, argv);
  // Interfaces send SIGINT to interrupt thinking; the engine polls its input
  // instead, so the signal must not end the process.
  std::signal(SIGINT, SIG_IGN);
  initZobrist();
  // valueHash and moveHash are static storage and therefore already zero;
  // their pages are written once the first command is answered.
  initSquareMask();
  initAttackTables();
  findInstalledBook();
  newGame();
  applyCommandLine(argc, argv);
  initWeightTables();
}
