// The command line is checked whole before start-up does anything, so that
// a mistyped option ends the program with one line on standard error, as
// command-line programs do, instead of starting an engine that plays with
// settings nobody asked for. The help is made from the same table, so an
// option is added by adding its row here and its setting in startup.cpp; a
// setting that is a UCI option keeps to that option's bounds.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "protocol/entry.h"
#include "protocol/game/game.h"

namespace {

constexpr int usageStatus = 2;

struct CommandLineOption {
  const char *name;
  const char *value;  // the value's name in the help
  // The UCI option whose bounds the value keeps to; null for -sd, whose
  // bounds are the depth limits.
  const char *boundsOption;
  // The help's line, "%d to %d" standing for the range; a second line
  // follows a newline.
  const char *help;
  // -sd: the value and a position after it are both optional, and any word
  // that begins with the name is the option, as it has always been read.
  bool depthAndPosition = false;
};

const CommandLineOption optionTable[] = {
    {"-sd", "[DEPTH [FEN]]", nullptr,
     "a fixed depth, %d to %d, not the clock; with FEN (one\n"
     "argument) that position, and the engine waits for go",
     true},
    {"-threads", "N", "Threads", "search threads, %d to %d (default 1)"},
    {"-hash", "MB", "Hash", "hash tables' size in MB, %d to %d (default 48)"},
    {"-skill", "N", "Skill Level", "skill level, %d to %d (default 20, full strength)"},
    {"-elo", "N", "UCI_Elo", "play at this rating, %d to %d (default: full strength)"},
    {"-overhead", "MS", "Move Overhead",
     "ms taken off the clock before each move, %d to %d\n"
     "(default 0 under xboard, 10 under UCI)"},
};

SpinBounds boundsOf(const CommandLineOption &option) {
  return option.boundsOption ? spinBounds(option.boundsOption) : SpinBounds{minDepthLimit, maxDepthLimit};
}

const CommandLineOption *findOption(const char *word) {
  for (const CommandLineOption &option : optionTable) {
    if (option.depthAndPosition ? std::strncmp(word, option.name, std::strlen(option.name)) == 0
                                : std::strcmp(word, option.name) == 0)
      return &option;
  }
  return nullptr;
}

bool isHelp(const char *word) {
  return !std::strcmp(word, "--help") || !std::strcmp(word, "-help") || !std::strcmp(word, "-h");
}

bool isVersion(const char *word) { return !std::strcmp(word, "--version") || !std::strcmp(word, "-version"); }

void printUsage() {
  std::printf(
      "Usage: kestrova [OPTION]...\n"
      "A chess engine for graphical interfaces and match runners. It speaks the\n"
      "xboard (CECP) protocol on standard input and output, or UCI when the first\n"
      "line it reads is uci or begins with setoption, isready, ucinewgame, position\n"
      "or debug. Started without options it waits for the interface's commands.\n"
      "\n"
      "Options:\n");
  for (const CommandLineOption &option : optionTable) {
    char head[40], help[256];
    const SpinBounds bounds = boundsOf(option);
    std::snprintf(head, sizeof head, "%s %s", option.name, option.value);
    std::snprintf(help, sizeof help, option.help, bounds.min, bounds.max);
    char *second = std::strchr(help, '\n');
    if (second) *second++ = 0;
    std::printf("  %-18s %s\n", head, help);
    if (second) std::printf("  %-18s %s\n", "", second);
  }
  std::printf(
      "  %-18s this text\n"
      "  %-18s the version\n"
      "\n"
      "Files:\n"
      "  kesbook.pgn  the opening book, read from the working directory at start-up\n"
#ifdef _WIN32
      "               and at every new game; without one there, the book in the\n"
      "               program's own folder\n"
#else
      "               and at every new game; without one there, the installed book\n"
      "               PREFIX/share/games/kestrova/kesbook.pgn of PREFIX/games/kestrova\n"
#endif
      "The engine writes no file.\n",
      "-h, --help", "--version");
}

// One line, naming the word, and the status of a usage error.
[[noreturn]] void refuse(const char *what, const char *word) {
  std::fprintf(stderr, "kestrova: %s \"%.40s\" (kestrova --help lists the options)\n", what, word);
  std::exit(usageStatus);
}

// The whole word is the number, within the bounds.
bool inRange(const char *word, const CommandLineOption &option) {
  const SpinBounds bounds = boundsOf(option);
  const char *cursor = word;
  int value = 0;
  return readInt(cursor, value) && !*cursor && value >= bounds.min && value <= bounds.max;
}

[[noreturn]] void refuseValue(const CommandLineOption &option, const char *word) {
  const SpinBounds bounds = boundsOf(option);
  std::fprintf(stderr, "kestrova: %s: bad value \"%.40s\", a whole number from %d to %d is needed\n",
               option.name, word, bounds.min, bounds.max);
  std::exit(usageStatus);
}

}  // namespace

bool isCommandLineOption(const char *word) {
  return word[0] == '-' && (word[1] < '0' || word[1] > '9') && word[1] != 0;
}

void checkCommandLine(int argc, char **argv) {
  // The first of help and version that is asked for is given, whatever else
  // the line holds.
  for (int i = 1; i < argc; ++i) {
    if (isHelp(argv[i])) {
      printUsage();
      std::exit(0);
    }
    if (isVersion(argv[i])) {
      std::printf("Kestrova %s\n", KESTROVA_VERSION);
      std::exit(0);
    }
  }
  for (int i = 1; i < argc; ++i) {
    const CommandLineOption *option = findOption(argv[i]);
    if (!option) refuse(isCommandLineOption(argv[i]) ? "unknown option" : "unexpected argument", argv[i]);
    if (option->depthAndPosition) {
      // An optional depth, then an optional position: a word that is no
      // option is the next of them.
      if (i + 1 < argc && !isCommandLineOption(argv[i + 1])) {
        if (!inRange(argv[++i], *option)) refuseValue(*option, argv[i]);
        if (i + 1 < argc && !isCommandLineOption(argv[i + 1])) ++i;  // read by setupFen at start-up
      }
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "kestrova: %s needs a value, %s (kestrova --help lists the options)\n",
                   option->name, option->value);
      std::exit(usageStatus);
    }
    if (!inRange(argv[++i], *option)) refuseValue(*option, argv[i]);
  }
}
