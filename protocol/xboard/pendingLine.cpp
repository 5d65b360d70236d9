#include <cstdio>
#include <cstring>

#include "protocol/game/inputLines.h"
#include "protocol/xboard/xboard.h"

namespace {

// A command line as the commands read it: with its newline, when it had one.
char commandLine[lineBufferSize];
bool lineTooLong = false;
bool linePending = false;
bool inputEnded = false;

bool startsWith(const char *line, const char *word) {
  return std::strncmp(line, word, std::strlen(word)) == 0;
}

// A line of lineBufferSize - 1 characters or more, its newline counted, is
// no command: its first lineBufferSize - 1 are kept for the refusal.
bool takeCommandLine(bool wait) {
  InputLine line;
  if (!takeInputLine(line, wait)) return false;
  constexpr size_t longest = lineBufferSize - 1;
  const size_t length = line.length + (line.hadLineEnd ? 1 : 0);
  lineTooLong = line.tooLong || length > longest;
  const size_t kept = lineTooLong ? longest : line.length;
  std::memcpy(commandLine, line.text, kept);
  if (!lineTooLong && line.hadLineEnd) commandLine[kept] = '\n';
  commandLine[kept + (!lineTooLong && line.hadLineEnd ? 1 : 0)] = 0;
  return true;
}

bool pendingIsPing() { return !lineTooLong && startsWith(commandLine, "ping"); }

}  // namespace

char *nextCommandLine() {
  if (linePending) {
    linePending = false;
    return commandLine;
  }
  if (inputEnded || !takeCommandLine(true)) return nullptr;
  return commandLine;
}

bool commandLineTooLong() { return lineTooLong; }

bool commandLinePending() { return linePending; }

int pollSearchInput() {
  if (inputEnded) return 1;
  // Everything before a ping is done once the engine's move is out, so the
  // own search goes on past a ping until more input comes.
  if (linePending) return pendingIsPing() && !inputWaiting() ? 0 : 1;
  if (!inputWaiting()) return 0;
  if (!takeCommandLine(false)) {
    inputEnded = true;
    return 1;
  }
  // The status request of the analysis is not answered: the search goes on.
  if (!lineTooLong && commandLine[0] == '.' && (commandLine[1] == '\n' || commandLine[1] == 0)) return 0;
  if (pendingIsPing() && thinkingKind != thinkingOwnMove) {
    executeCommand(commandLine);
    return 0;
  }
  linePending = true;
  return pollSearchInput();
}

bool pendingLineCancelsMove() { return linePending && !lineTooLong && commandCancelsMove(commandLine); }
