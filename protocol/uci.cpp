#include "protocol/uci.h"

#include <csignal>
#include <cstring>

bool ownBook = true;
bool uciPonder = false;

namespace {

void printIdentity() {
  uciPrint("id name Kestrova 5.2.3");
  uciPrint("id author the Kestrova developers");
  uciPrint("option name Ponder type check default false");
  uciPrint("option name OwnBook type check default true");
  uciPrint("option name Threads type spin default 1 min 1 max %d", maxSearchThreads);
  uciPrint("option name Hash type spin default %d min %d max %d", defaultHashMb, defaultHashMb,
           hashMbLimit());
  uciPrint("uciok");
}

// "setoption name NAME [value VALUE]": both may hold blanks.
void setOption(char *cursor) {
  static char name[256], value[256];
  name[0] = value[0] = 0;
  char *word = nextWord(cursor);
  if (!word || std::strcmp(word, "name") != 0) {
    uciPrint("info string setoption needs name");
    return;
  }
  char *target = name;
  bool tooLong = false;
  while ((word = nextWord(cursor))) {
    if (target == name && std::strcmp(word, "value") == 0) {
      target = value;
      continue;
    }
    size_t used = std::strlen(target), length = std::strlen(word);
    if (used + length + 2 > sizeof name) {
      tooLong = true;
      break;
    }
    if (used) target[used++] = ' ';
    std::memcpy(target + used, word, length + 1);
  }
  if (!tooLong && (sameWord(name, "Threads") || sameWord(name, "Hash"))) {
    if (const char *reason = sameWord(name, "Threads") ? applyThreads(value) : applyHash(value))
      uciPrint("info string %s", reason);
    return;
  }
  bool *check = sameWord(name, "Ponder") ? &uciPonder : sameWord(name, "OwnBook") ? &ownBook : nullptr;
  if (!check || tooLong) {
    uciPrint("info string unknown option: %s", name);
  } else if (sameWord(value, "true") || sameWord(value, "false")) {
    *check = sameWord(value, "true");
  } else {
    uciPrint("info string option %s needs the value true or false", name);
  }
}

enum class Next { goOn, quit };

Next runCommand(char *line) {
  char *cursor = line;
  char *word = nextWord(cursor);
  if (!word) return Next::goOn;  // blank lines say nothing
  if (std::strcmp(word, "uci") == 0) {
    printIdentity();
  } else if (std::strcmp(word, "isready") == 0) {
    uciPrint("readyok");
  } else if (std::strcmp(word, "ucinewgame") == 0) {
    // A new game owes nothing to the searches of the last one.
    loadUciBook();
    forgetSearches();
  } else if (std::strcmp(word, "position") == 0) {
    uciPosition(cursor);
  } else if (std::strcmp(word, "go") == 0) {
    if (!uciGo(cursor)) return Next::quit;
  } else if (std::strcmp(word, "quit") == 0) {
    return Next::quit;
  } else if (std::strcmp(word, "setoption") == 0) {
    setOption(cursor);
  } else if (std::strcmp(word, "stop") == 0 || std::strcmp(word, "ponderhit") == 0 ||
             std::strcmp(word, "debug") == 0) {
    // Nothing is searching, and there is no debug output.
  } else {
    uciPrint("info string unknown command: %s", word);
  }
  return Next::goOn;
}

}  // namespace

bool opensUciSession(const char *line) {
  char copy[lineBufferSize];
  std::strncpy(copy, line, sizeof copy - 1);
  copy[sizeof copy - 1] = 0;
  char *cursor = copy;
  char *word = nextWord(cursor);
  if (!word) return false;
  if (std::strcmp(word, "uci") == 0) return !nextWord(cursor);
  static const char *const uciOnly[] = {"setoption", "isready", "ucinewgame", "position", "debug"};
  for (const char *only : uciOnly)
    if (std::strcmp(word, only) == 0) return true;
  return false;
}

int uciSession(const char *firstLine) {
  // An interface that has gone away must not end the program by a signal.
  std::signal(SIGPIPE, SIG_IGN);
  searchHooks = {uciPoll, uciIterationDone, uciRootMoveStarted};
  announceResults = 0;
  // The book was read at start-up and no move has pruned it yet.
  keepLoadedBook();
  forgetUciGame();
  putBackUciInput(firstLine);
  char *line;
  while (nextUciCommand(line)) {
    if (runCommand(line) == Next::quit) break;
  }
  return resultQuit;
}
