// kestrova-probe: looks into the engine's move generator from the command
// line (perft counts, per-move counts, move lists, perft suites). Each
// subcommand is one entry of the table at the bottom.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "eval/eval.h"
#include "movegen/movegen.h"
#include "search/search.h"

namespace {

constexpr int exitUsage = 2;

// Refused text is reported as the engine would refuse it: nothing is set up.
// A FEN is read by the Chess960 rule when that keeps more castling rights
// (file letters, or a king and rooks off the standard squares): the two
// rules agree on every right the standard one keeps.
bool setPosition(const char *fen) {
  if (std::strcmp(fen, "startpos") == 0) fen = startFen;
  chess960 = true;
  if (!setupFen(fen)) return false;
  const int rights960 = popCount(stateFlags & castleRightsMask);
  chess960 = false;
  setupFen(fen);
  if (popCount(stateFlags & castleRightsMask) < rights960) {
    chess960 = true;
    setupFen(fen);
  }
  return true;
}

bool readDepth(const char *text, int lowest, int &depth) {
  char *end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (end == text || *end || value < lowest || value >= maxPly) return false;
  depth = static_cast<int>(value);
  return true;
}

int refusePosition() {
  std::fputs("error: illegal position\n", stderr);
  return exitUsage;
}

int runPerft(char **args) {
  int depth;
  if (!readDepth(args[1], 0, depth)) return -1;
  if (!setPosition(args[0])) return refusePosition();
  auto start = std::chrono::steady_clock::now();
  uint64_t leaves = perft(sideToMove, depth, 0);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%llu\n", static_cast<unsigned long long>(leaves));
  // Timing goes to standard error so that the count stays the only output.
  if (std::getenv("KESTROVA_PROBE_TIME"))
    std::fprintf(stderr, "%.3f s, %.0f nodes/s\n", seconds, seconds > 0 ? leaves / seconds : 0.0);
  return 0;
}

int runDivide(char **args) {
  int depth;
  if (!readDepth(args[1], 1, depth)) return -1;
  if (!setPosition(args[0])) return refusePosition();
  int side = sideToMove;
  generateMoves(checkersOf(kingSquare[side], side), side, 0);
  const SavedWords saved = saveWords();
  uint64_t total = 0;
  char text[8];
  for (int i = 0; i < moveCount[0]; ++i) {
    Move m = moveLists[0][i];
    makeMove(m, side);
    uint64_t leaves = perft(side ^ 1, depth - 1, 1);
    makeMove(m, side);
    restoreWords(saved);
    formatMove(m, text);
    std::printf("%s %llu\n", text, static_cast<unsigned long long>(leaves));
    total += leaves;
  }
  std::printf("total %llu\n", static_cast<unsigned long long>(total));
  return 0;
}

int printList(const char *fen, int (*generator)(Bitboard, int, int)) {
  if (!setPosition(fen)) return refusePosition();
  int side = sideToMove;
  int result = generator(checkersOf(kingSquare[side], side), side, 0);
  char text[8];
  for (int i = 0; i < moveCount[0]; ++i) {
    formatMove(moveLists[0][i], text);
    std::printf(i ? " %s" : "%s", text);
  }
  std::printf("\n%d\n", result);
  return 0;
}

int runMoves(char **args) { return printList(args[0], generateMoves); }
int runCaptures(char **args) { return printList(args[0], generateCaptures); }

// One EPD line: "FEN ;D1 n ;D2 n ...". Returns the number of failed depths.
int checkSuiteLine(char *line, int maxDepth, int &passed) {
  char *fields = std::strchr(line, ';');
  if (!fields) return 0;
  *fields++ = 0;
  for (char *end = fields - 1; end > line && end[-1] == ' '; --end) end[-1] = 0;
  int failed = 0;
  for (char *p = fields; p && *p;) {
    int depth = 0;
    unsigned long long expected = 0;
    if (std::sscanf(p, " D%d %llu", &depth, &expected) == 2 && depth >= 1 && depth <= maxDepth) {
      if (!setPosition(line)) {
        std::printf("%s: illegal position\n", line);
        return failed + 1;
      }
      uint64_t leaves = perft(sideToMove, depth, 0);
      if (leaves == expected) {
        ++passed;
      } else {
        std::printf("%s depth %d: expected %llu, got %llu\n", line, depth, expected,
                    static_cast<unsigned long long>(leaves));
        ++failed;
      }
    }
    p = std::strchr(p, ';');
    if (p) ++p;
  }
  return failed;
}

int runSuite(char **args) {
  int maxDepth = maxPly - 1;
  if (args[1] && !readDepth(args[1], 1, maxDepth)) return -1;
  FILE *file = std::fopen(args[0], "r");
  if (!file) {
    std::fprintf(stderr, "error: cannot read %s\n", args[0]);
    return exitUsage;
  }
  int passed = 0, failed = 0;
  char line[1024];
  while (std::fgets(line, sizeof line, file)) {
    line[std::strcspn(line, "\r\n")] = 0;
    if (line[0] == '#' || line[0] == 0) continue;
    failed += checkSuiteLine(line, maxDepth, passed);
  }
  std::fclose(file);
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed ? 1 : 0;
}

// Both sides' scores, then the value for the side to move.
int runEval(char **args) {
  if (!setPosition(args[0])) return refusePosition();
  int whiteUnits = 0, blackUnits = 0;
  int white = evaluateSide(0, whiteUnits);
  int black = evaluateSide(1, blackUnits);
  std::printf("%d %d %d\n", white, black, evaluate(sideToMove));
  return 0;
}

int runSee(char **args) {
  if (!setPosition(args[0])) return refusePosition();
  int side = sideToMove;
  generateMoves(checkersOf(kingSquare[side], side), side, 0);
  char text[8];
  for (int i = 0; i < moveCount[0]; ++i) {
    formatMove(moveLists[0][i], text);
    if (std::strcmp(text, args[1]) != 0) continue;
    std::printf("%d\n", staticExchange(moveLists[0][i]));
    return 0;
  }
  std::fputs("error: illegal move\n", stderr);
  return exitUsage;
}

struct Subcommand {
  const char *name;
  int minArgs, maxArgs;
  int (*run)(char **args);  // -1 for bad arguments
  const char *usage;
};

const Subcommand subcommands[] = {
    {"perft", 2, 2, runPerft, "perft FEN DEPTH"},
    {"divide", 2, 2, runDivide, "divide FEN DEPTH"},
    {"moves", 1, 1, runMoves, "moves FEN"},
    {"captures", 1, 1, runCaptures, "captures FEN"},
    {"suite", 1, 2, runSuite, "suite FILE [MAXDEPTH]"},
    {"eval", 1, 1, runEval, "eval FEN"},
    {"see", 2, 2, runSee, "see FEN MOVE"},
};

int usage() {
  std::fputs("usage:\n", stderr);
  for (const Subcommand &c : subcommands) std::fprintf(stderr, "  kestrova-probe %s\n", c.usage);
  std::fputs("FEN is one argument; startpos is the start position\n", stderr);
  return exitUsage;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return usage();
  for (const Subcommand &c : subcommands) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    int given = argc - 2;
    if (given < c.minArgs || given > c.maxArgs) return usage();
    initBoardTables();
    char *args[4] = {};
    for (int i = 0; i < given; ++i) args[i] = argv[i + 2];
    int status = c.run(args);
    return status < 0 ? usage() : status;
  }
  return usage();
}
