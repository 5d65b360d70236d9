#include <cstdio>

#include "book/book.h"
#include "protocol/xboard/xboard.h"

namespace {

// Pondering pays only while the engine plays a side, is out of book and the
// game is still on.
bool mayPonder() { return ponderMode && engineSide != -1 && !(bookActive && ownBook) && !gameOver; }

}  // namespace

int xboardSession() {
  searchHooks = {pollSearchInput, printIteration, nullptr};
  int result = resultNone;
  for (;;) {
    if (analyzeMode) {
      // An analysis stopped by a line goes on after it; one that reached
      // its depth starts again only on a changed position.
      if (analysisStale) {
        analyse();
        analysisStale = stopFlag;
      }
    } else if (engineSide == sideToMove && !gameOver) {
      result = think(0);
    } else if (result == resultGoesOn && mayPonder()) {
      result = think(1);
    }
    // Right after the engine's own move the opponent is to move: go round
    // once more so that pondering starts before the next line is read.
    if (!analyzeMode && result == resultGoesOn && mayPonder()) continue;
    result = readCommand();
    // A peer that closed our output cannot hear the game any more.
    if (result == resultQuit || std::ferror(stdout)) return 0;
  }
}
