#include <cstdio>
#include <cstring>

#include "protocol/protocol.h"

namespace {

char commandLine[lineBufferSize];
bool linePending = false;
bool inputEnded = false;

bool startsWith(const char *line, const char *word) {
  return std::strncmp(line, word, std::strlen(word)) == 0;
}

}  // namespace

char *nextCommandLine() {
  if (linePending) {
    linePending = false;
    return commandLine;
  }
  if (inputEnded) return nullptr;
  return std::fgets(commandLine, lineBufferSize, stdin);
}

int pollSearchInput() {
  if (inputEnded) return 1;
  // Everything before a ping is done once the engine's move is out, so the
  // own search goes on past a ping until more input comes.
  if (linePending) return startsWith(commandLine, "ping") && !inputWaiting() ? 0 : 1;
  if (!inputWaiting()) return 0;
  // The interface writes whole lines, so reading up to the newline does not
  // wait for long.
  if (!std::fgets(commandLine, lineBufferSize, stdin)) {
    inputEnded = true;
    return 1;
  }
  // The status request of the analysis is not answered: the search goes on.
  if (commandLine[0] == '.' && (commandLine[1] == '\n' || commandLine[1] == 0)) return 0;
  if (startsWith(commandLine, "ping") && thinkingKind != thinkingOwnMove) {
    executeCommand(commandLine);
    return 0;
  }
  linePending = true;
  return pollSearchInput();
}

bool pendingLineCancelsMove() {
  if (!linePending) return false;
  static const char *const cancelling[] = {"force", "undo",  "remove", "new",    "setboard", "quit",
                                           "exit",  "white", "black",  "result", "analyze"};
  for (const char *word : cancelling)
    if (startsWith(commandLine, word)) return true;
  return false;
}
