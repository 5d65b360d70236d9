#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "protocol/xboard/xboard.h"

// The refusal names the text, as the UCI front end's does: the user sees
// what was refused, and pychess, which clears the engine's board with an
// empty one after an analysis, knows its own text and shows no error.
void tellIllegalPosition(const char *fen) {
  std::printf("tellusererror Illegal position: %.*s\n", static_cast<int>(std::strcspn(fen, "\r\n")), fen);
}

namespace {

// A setting keeps its value when no number stands at its place.
void readSetting(const char *argument, int &setting) { readInt(argument, setting); }

// What the engine handles, then the line it has always sent, which stays
// last: it carries done=1, after which an interface may stop listening.
// The interrupt signal is ignored, so no interface need send it; "nps" is
// not handled, and saying so keeps a client from sending node counts as
// seconds for "st".
int onXboard(char *, const char *) {
  std::printf("feature ping=1 analyze=1 sigint=0 memory=1 smp=1 nps=0 variants=\"normal,fischerandom\"\n");
  printXboardOptionFeatures();
  std::printf("feature setboard=1 myname=\"Kestrova " KESTROVA_VERSION "\" colors=0 done=1\n");
  return resultNone;
}

int onQuit(char *, const char *) { return resultQuit; }

int onProtover(char *, const char *argument) {
  readSetting(argument, protocolVersion);
  return resultNone;
}

int onForce(char *, const char *) {
  engineSide = -1;
  return resultNone;
}

int onGo(char *, const char *) {
  engineSide = sideToMove;
  gameOver = 0;
  return resultNone;
}

int onNew(char *, const char *) {
  // A variant is named after "new" for every game that is not standard chess.
  chess960 = false;
  newGame();
  // Analysis goes on in the new game, for neither side.
  if (analyzeMode) engineSide = -1;
  analysisStale = 1;
  return resultNone;
}

// Chess960 is the one variant besides standard chess ("normal", as the
// feature line names both): its FEN rights are read by the Chess960 rule and
// castling is written O-O or O-O-O. Any other name is read as before, as
// move text.
int onVariant(char *line, const char *name) {
  const bool normal = std::strncmp(name, "normal", 6) == 0;
  if (!normal && std::strncmp(name, "fischerandom", 12) != 0) {
    Move scratch = 0;
    return tryUserMove(line, sideToMove, &scratch);
  }
  chess960 = !normal;
  return resultNone;
}

int onSetboard(char *, const char *fen) {
  if (setUpGame(fen)) {
    analysisStale = 1;
    if (droppedCastlingLetters[0])
      std::printf("telluser castling rights dropped: %s\n", droppedCastlingLetters);
  } else {
    // The position stays as it was; the interface shows the refusal.
    tellIllegalPosition(fen);
  }
  return resultNone;
}

// Thinking needs a depth limit the per-ply tables can hold.
int onSd(char *, const char *argument) {
  int depth = depthSetting;
  readSetting(argument, depth);
  depthSetting = clampDepth(depth);
  return resultNone;
}

int onTime(char *, const char *argument) {
  readSaturatedInt(argument, timeLeft);
  return resultNone;
}

// Seconds with up to three decimals ("0.1", "12", "-0.5"), in milliseconds;
// false when no number stands there. Further decimals are dropped.
bool readMillis(const char *text, int64_t &millis) {
  int seconds = 0;
  const char *p = text;
  if (!readSaturatedInt(p, seconds)) return false;
  int64_t fraction = 0;
  if (*p == '.') {
    for (int64_t scale = 100; *++p >= '0' && *p <= '9'; scale /= 10) fraction += (*p - '0') * scale;
  }
  const char *sign = text + std::strspn(text, " \t\n\v\f\r");
  millis = int64_t{seconds} * 1000 + (*sign == '-' ? -fraction : fraction);
  return true;
}

int onLevel(char *, const char *argument) {
  // As many of the three numbers as can be read, in order. The base is
  // minutes or minutes:seconds; only its minutes are kept, as nothing reads
  // the base (the clock comes with "time").
  const char *p = argument;
  int moves = 0, minutes = 0, seconds = 0;
  moveTimeMillis = 0;
  if (!readSaturatedInt(p, moves)) return resultNone;
  movesPerSession = moves;
  if (!readSaturatedInt(p, minutes)) return resultNone;
  levelBase = minutes;
  if (*p == ':' && !readSaturatedInt(++p, seconds)) return resultNone;
  int64_t increment = 0;
  if (readMillis(p, increment)) incrementMillis = increment;
  return resultNone;
}

// Seconds per move, until the next "level".
int onSt(char *, const char *argument) {
  int64_t millis = 0;
  if (readMillis(argument, millis)) moveTimeMillis = millis > 0 ? millis : 0;
  return resultNone;
}

// "hard" returns resultGoesOn, as the engine's own move would, so that the
// main loop starts pondering at once when the opponent is to move.
int onHard(char *, const char *) {
  ponderMode = 1;
  return resultGoesOn;
}

int onEasy(char *, const char *) {
  ponderMode = 0;
  return resultNone;
}

int onPost(char *, const char *) {
  postMode = 1;
  return resultNone;
}

int onNopost(char *, const char *) {
  postMode = 0;
  return resultNone;
}

// "ponder off" and "ponder on", as some interfaces send them.
int onPonder(char *line, const char *argument) {
  if (std::strncmp(argument, "off", 3) == 0) return onEasy(line, argument);
  if (std::strncmp(argument, "on", 2) == 0) return onHard(line, argument);
  return resultNone;
}

// The number goes back as it came, once every earlier line has been
// carried out (they have: lines are carried out in order, and a new hash
// size's pages are written by then).
int onPing(char *, const char *argument) {
  waitForNewHashTables();
  std::printf("pong %.*s\n", static_cast<int>(std::strcspn(argument, "\r\n")), argument);
  return resultNone;
}

int onUndo(char *, const char *) {
  if (takeBack(1)) analysisStale = 1;
  return resultNone;
}

// The user's move and the engine's; the engine keeps its side.
int onRemove(char *, const char *) {
  if (takeBack(2)) analysisStale = 1;
  return resultNone;
}

// The older colour commands: that side is to move, the engine plays the
// other one. A side that is not to move gets the move by a pass, unless the
// side that would pass stands in check.
void setSideToMove(int side) {
  if (side != sideToMove && !checkersOf(kingSquare[sideToMove], sideToMove)) {
    playPass();
    analysisStale = 1;
  }
  engineSide = side ^ 1;
}

int onWhite(char *, const char *) {
  setSideToMove(0);
  return resultNone;
}

int onBlack(char *, const char *) {
  setSideToMove(1);
  return resultNone;
}

int onAnalyze(char *, const char *) {
  analyzeMode = 1;
  analysisStale = 1;
  engineSide = -1;
  return resultNone;
}

// Outside analysis an interface sends "exit" to stop a search it began with
// "go" (scid analyses that way with an engine that does not announce
// "analyze"): the engine stops and waits, as after "force", instead of
// searching the same move again.
int onExit(char *, const char *) {
  if (!analyzeMode && engineSide == sideToMove) engineSide = -1;
  analyzeMode = 0;
  return resultNone;
}

// The most cores and memory the interface lets the engine use.
int onCores(char *, const char *argument) {
  applyCoresOrTell(argument);
  return resultNone;
}

// "memory" is the most the engine may use, and xboard sends it before every
// game (its default, 68, is no allowed size): a size taken smaller than that
// is what was asked for, and a telluser would open a message box each time.
// A refusal is still told.
int onMemory(char *, const char *argument) {
  bool refused = false;
  const char *reason = applyHash(argument, &refused);
  if (refused) std::printf("tellusererror %s\n", reason);
  return resultNone;
}

int onOption(char *, const char *argument) {
  setXboardOption(argument);
  return resultNone;
}

int onIgnored(char *, const char *) { return resultNone; }

struct Command {
  const char *word;
  size_t compared;
  // The whole line, and the argument: the text one blank after the full
  // word (numbers, a FEN, a name), or the empty text at the line's end when
  // the line ends before that (a bare "sd", or a piece cut at the buffer's
  // end).
  int (*handler)(char *line, const char *argument);
  // The command makes the move being searched meaningless (a take-back, a
  // new game or position, force, the end of the game or of the program):
  // when it stops the search, the move is neither printed nor played.
  bool cancels = false;
};

constexpr bool cancelsMove = true;

// Tested in this order, each on its leading characters only: whatever
// follows them is not looked at, so "gone" is "go" and "leve" is "level".
const Command commands[] = {
    {"xboard", 6, onXboard},
    {"quit", 4, onQuit, cancelsMove},
    {"force", 5, onForce, cancelsMove},
    {"go", 2, onGo},
    {"new", 3, onNew, cancelsMove},
    {"setboard", 8, onSetboard, cancelsMove},
    {"variant", 7, onVariant},
    {"sd", 2, onSd},
    {"time", 4, onTime},
    {"level", 4, onLevel},
    {"hard", 4, onHard},
    {"easy", 4, onEasy},
    {"post", 4, onPost},
    {"nopost", 6, onNopost},
    {"cores", 5, onCores},
    {"memory", 6, onMemory},
    {"option", 6, onOption},
    {"result", 6, onIgnored, cancelsMove},
    {"undo", 4, onUndo, cancelsMove},
    {"otim", 4, onIgnored},
    {"computer", 8, onIgnored},
    {"protover", 8, onProtover},
    {"accepted", 8, onIgnored},
    {"random", 6, onIgnored},
    {"rating", 6, onIgnored},
    {"name", 4, onIgnored},
    {"st", 2, onSt},
    {"ping", 4, onPing},
    {"rejected", 8, onIgnored},
    {"ponder", 6, onPonder},
    {"remove", 6, onRemove, cancelsMove},
    {"white", 5, onWhite, cancelsMove},
    {"black", 5, onBlack, cancelsMove},
    {"analyze", 7, onAnalyze, cancelsMove},
    {"exit", 4, onExit, cancelsMove},
    {"draw", 4, onIgnored},
    // "?" moves at once while thinking (the poll stops the search for it);
    // "." asks for the analysis status, which is not given.
    {"?", 1, onIgnored},
    {".", 1, onIgnored},
};

// The first command whose leading characters begin the line, or null.
const Command *findCommand(const char *line) {
  for (const Command &command : commands)
    if (std::strncmp(line, command.word, command.compared) == 0) return &command;
  return nullptr;
}

}  // namespace

bool commandCancelsMove(const char *line) {
  const Command *command = findCommand(line);
  return command && command->cancels;
}

int tryUserMove(char *text, int side, Move *slot) {
  int result = parseMove(text, side, slot);
  if (result < 0) std::printf("UNKNOWN COMMAND: %s\n", text);
  return result;
}

int executeCommand(char *line) {
  if (const Command *command = findCommand(line)) {
    const size_t length = std::strlen(line), argument = std::strlen(command->word) + 1;
    return command->handler(line, line + (argument < length ? argument : length));
  }
  Move scratch = 0;
  int result = tryUserMove(line, sideToMove, &scratch);
  if (result >= resultGoesOn) analysisStale = 1;
  return result;
}

int readCommand() {
  // At the end of the input there is no next line; the interface has gone,
  // so the engine ends as if told to quit.
  char *line = nextCommandLine();
  if (!line) return resultQuit;
  // One line is one command: a line too long for one is refused whole.
  if (commandLineTooLong()) {
    std::printf("UNKNOWN COMMAND: %s\n", line);
    return resultNone;
  }
  const int result = executeCommand(line);
  // The default hash tables' pages are written from the first answer on,
  // beside the main loop, not before it: the system holds a lock of the
  // process's address space while it hands a page over, and start-up's own
  // allocations and the input thread's would wait for it.
  startTouchingHashTables();
  return result;
}
