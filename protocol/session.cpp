#include "protocol/entry.h"
#include "protocol/game/inputLines.h"
#include "protocol/uci/uci.h"
#include "protocol/xboard/xboard.h"

int runSession() {
  // The line is only looked at here: the session chosen reads it again,
  // whole, as its first command.
  InputLine first;
  if (!takeInputLine(first, true)) return 0;
  putBackInputLine();
  if (opensUciSession(first.text)) {
    uciSession(first.text);
    return 0;
  }
  return xboardSession();
}
