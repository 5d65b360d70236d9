#include <atomic>
#include <csignal>
#include <cstring>

#include "protocol/uci/uci.h"

namespace {

void printIdentity() {
  uciPrint("id name Kestrova " KESTROVA_VERSION);
  uciPrint("id author the Kestrova developers");
  printUciOptions();
  uciPrint("uciok");
}

// Set from the web page's worker thread, read by the engine's.
std::atomic<ExtraUciCommand> extraCommand{nullptr};

enum class Next { goOn, quit };

Next runCommand(char *line) {
  char *cursor = line;
  char *word = nextWord(cursor);
  if (!word) return Next::goOn;  // blank lines say nothing
  if (std::strcmp(word, "uci") == 0) {
    printIdentity();
  } else if (std::strcmp(word, "isready") == 0) {
    // Ready means that a search would not wait for the tables.
    waitForHashTables();
    uciPrint("readyok");
  } else if (std::strcmp(word, "ucinewgame") == 0) {
    // A new game owes nothing to the searches of the last one.
    loadUciBook();
    forgetSearches();
    forgetBookAnswer();
  } else if (std::strcmp(word, "position") == 0) {
    uciPosition(cursor);
  } else if (std::strcmp(word, "go") == 0) {
    if (!uciGo(cursor)) return Next::quit;
  } else if (std::strcmp(word, "quit") == 0) {
    return Next::quit;
  } else if (std::strcmp(word, "setoption") == 0) {
    setUciOption(cursor);
  } else if (std::strcmp(word, "stop") == 0 || std::strcmp(word, "ponderhit") == 0 ||
             std::strcmp(word, "debug") == 0) {
    // Nothing is searching, and there is no debug output.
  } else if (const ExtraUciCommand extra = extraCommand.load(); !extra || !extra(word, cursor)) {
    uciPrint("info string unknown command: %s", word);
  }
  return Next::goOn;
}

// The first line is judged by its start, as long as a command line of
// xboard's may be: the words there choose the protocol.
struct FirstLineStart {
  char copy[lineBufferSize];
  explicit FirstLineStart(const char *line) {
    std::strncpy(copy, line, sizeof copy - 1);
    copy[sizeof copy - 1] = 0;
  }
};

}  // namespace

void setExtraUciCommand(ExtraUciCommand command) { extraCommand.store(command); }

bool opensUciSession(const char *line) {
  FirstLineStart start(line);
  char *cursor = start.copy;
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
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  searchHooks = {uciPoll, uciIterationDone, uciRootMoveStarted};
  if (!overheadGiven) moveOverheadMs = defaultUciOverheadMs;
  // The book was read at start-up and no move has pruned it yet.
  keepLoadedBook();
  forgetUciGame();
  // An interface that sets options before the handshake may wait for the
  // engine's first line before it sends uci (scid's games do), so a
  // session that does not begin with uci begins with a line of its own.
  if (!firstWordIs(FirstLineStart(firstLine).copy, "uci"))
    uciPrint("info string Kestrova " KESTROVA_VERSION " speaks UCI");
  char *line;
  while (nextUciCommand(line)) {
    if (runCommand(line) == Next::quit) break;
    startTouchingHashTables();  // from the first answer on, as under xboard
  }
  return resultQuit;
}
