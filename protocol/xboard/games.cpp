// A game under xboard: its start ("new", and start-up's game) and the
// result line at its end.
#include <cstdio>

#include "protocol/xboard/xboard.h"

namespace {

const char *resultLine(int code) {
  switch (code) {
    case resultRepetition:
      return "1/2-1/2 {Draw by Repetition}\n";
    case resultFiftyMoves:
      return "1/2-1/2 {Draw by Fifty Move Rule}\n";
    case resultInsufficientMaterial:
      return "1/2-1/2 {Insufficient material}\n";
    case resultStalemate:
      return "1/2-1/2 {Stalemate}\n";
    case resultWhiteMated:
      return "0-1 {Black mates}\n";
    case resultBlackMated:
      return "1-0 {White mates}\n";
    default:
      return "";
  }
}

}  // namespace

int announceResult(int code) {
  std::printf("%s", resultLine(code));
  return code;
}

void newGame() {
  startBookGame(tryUserMove);
  engineSide = 1;
}
