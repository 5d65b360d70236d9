#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "protocol/protocol.h"

namespace {

// A command's numbers or FEN stand one blank after its full word. The line
// may end before that (a bare "sd", or a piece cut at the buffer's end), and
// then the argument is the empty text at the line's end.
char *argumentAt(char *line, size_t position) {
  size_t length = std::strlen(line);
  return line + (position < length ? position : length);
}

// A setting keeps its value when no number stands at its place.
void readSetting(char *line, size_t position, int &setting) {
  int value = 0;
  if (std::sscanf(argumentAt(line, position), "%d", &value) == 1) setting = value;
}

int onXboard(char *) {
  std::printf("feature setboard=1 myname=\"Kestrova 5.2.3\" colors=0 done=1\n");
  return resultNone;
}

int onQuit(char *) { return resultQuit; }

int onForce(char *) {
  engineSide = -1;
  return resultNone;
}

int onGo(char *) {
  engineSide = sideToMove;
  gameOver = 0;
  return resultNone;
}

int onNew(char *) {
  newGame();
  return resultNone;
}

int onSetboard(char *line) {
  if (setupFen(argumentAt(line, 9))) {
    bookActive = 0;
    gameOver = 0;
  } else {
    // The position stays as it was; the interface shows the refusal.
    std::printf("tellusererror Illegal position\n");
  }
  return resultNone;
}

// Thinking needs a depth limit the per-ply tables can hold.
int onSd(char *line) {
  int depth = maxDepth;
  readSetting(line, 3, depth);
  maxDepth = clampDepth(depth);
  return resultNone;
}

int onTime(char *line) {
  readSetting(line, 5, timeLeft);
  return resultNone;
}

int onLevel(char *line) {
  // As many of the three numbers as can be read, in order: a base given as
  // minutes:seconds stops the read at the colon.
  std::sscanf(argumentAt(line, 6), "%d %d %d", &movesPerSession, &levelBase, &incrementSeconds);
  return resultNone;
}

// "hard" answers 0 so that the main loop starts pondering at once.
int onHard(char *) {
  ponderMode = 1;
  return resultGoesOn;
}

int onEasy(char *) {
  ponderMode = 0;
  return resultNone;
}

int onPost(char *) {
  postMode = 1;
  return resultNone;
}

int onNopost(char *) {
  postMode = 0;
  return resultNone;
}

int onIgnored(char *) { return resultNone; }

struct Command {
  const char *word;
  size_t compared;
  int (*handler)(char *line);
};

// Tested in this order, each on its leading characters only: whatever
// follows them is not looked at, so "gone" is "go" and "leve" is "level".
const Command commands[] = {
    {"xboard", 6, onXboard},
    {"quit", 4, onQuit},
    {"force", 5, onForce},
    {"go", 2, onGo},
    {"new", 3, onNew},
    {"setboard", 8, onSetboard},
    {"sd", 2, onSd},
    {"time", 4, onTime},
    {"level", 4, onLevel},
    {"hard", 4, onHard},
    {"easy", 4, onEasy},
    {"post", 4, onPost},
    {"nopost", 6, onNopost},
    {"result", 6, onIgnored},
    {"undo", 4, onIgnored},
    {"otim", 4, onIgnored},
    {"computer", 8, onIgnored},
    {"protover", 8, onIgnored},
    {"accepted", 8, onIgnored},
    {"random", 6, onIgnored},
    {"rating", 6, onIgnored},
    {"name", 4, onIgnored},
};

}  // namespace

void newGame() {
  loadBook(tryUserMove);
  engineSide = 1;
  // A book game that ended in mate or a draw must not stop the new game.
  gameOver = 0;
}

int tryUserMove(char *text, int side, Move *slot) {
  int result = parseMove(text, side, slot);
  if (result < 0) std::printf("UNKNOWN COMMAND: %s\n", text);
  return result;
}

int executeCommand(char *line) {
  for (const Command &command : commands) {
    if (std::strncmp(line, command.word, command.compared) == 0) return command.handler(line);
  }
  Move scratch = 0;
  return tryUserMove(line, sideToMove, &scratch);
}

int readCommand() {
  static char line[lineBufferSize];
  static bool firstLine = true;
  // At the end of the input there is no next line; the interface has gone,
  // so the engine ends as if told to quit.
  if (!std::fgets(line, lineBufferSize, stdin)) return resultQuit;
  // The first line chooses the protocol.
  if (firstLine && (firstLine = false, isUciHandshake(line))) return uciSession();
  return executeCommand(line);
}
