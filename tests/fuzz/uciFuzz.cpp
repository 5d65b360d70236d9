// The UCI front end on arbitrary input: each input is one whole session,
// options, positions and searches included, read through the engine's own
// line reader (protocol/game/inputLines.h). A pump hands the input over one line
// at a time: a session that waits for its next command gets it at once, and
// a search that polls gets it only every few polls, as from an interface
// that writes its next line a moment later, so searches run and a line can
// come during one. The end of the input is a quit, as it is for the engine.
// Searches stay short: a search ends by its own limits or by the lines that
// follow it, and larger hash tables and more threads than a few are kept
// out, so that no input takes seconds or gigabytes. After the session the
// game must be a sound position, the settings in range, and every line the
// engine wrote one of UCI's, a bestmove naming a move or 0000.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book.h"
#include "protocol/game/inputLines.h"
#include "protocol/uci/uci.h"
#include "search/search.h"
#include "tests/fuzz/fuzzCheck.h"
#include "tests/fuzz/fuzzWorkDir.h"

namespace {

const char bookText[] =
    "[White \"Kestrova 5.2.3\"]\n"
    "[Black \"Someone\"]\n"
    "1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 *\n"
    "[White \"Someone\"]\n"
    "[Black \"Kestrova 5.2.3\"]\n"
    "1.d4 d5 2.c4 e6 3.Nc3 Nf6 *\n";

constexpr int largestHashMb = 2 * defaultHashMb;
constexpr int mostThreads = 3;
// Polls of a search between two lines of the input.
constexpr int pollsPerLine = 4;

const char *const uciBook = fuzzWorkDir::bookFiles[2];

// The input being handed over.
const uint8_t *input = nullptr;
size_t inputSize = 0, inputAt = 0;
int pollsWaited = 0;
bool endGiven = false;

// Copies the line's words apart, as setoption reads them: the name runs
// from after "name" up to "value", the value from there to the end.
bool readSetoption(const char *line, size_t length, char *name, char *value, size_t size) {
  static char copy[inputLineLimit + 1];
  if (length >= sizeof copy) return false;
  std::memcpy(copy, line, length);
  copy[length] = 0;
  char *cursor = copy;
  char *word = nextWord(cursor);
  if (!word || std::strcmp(word, "setoption") != 0) return false;
  word = nextWord(cursor);
  if (!word || std::strcmp(word, "name") != 0) return false;
  name[0] = value[0] = 0;
  char *target = name;
  while ((word = nextWord(cursor))) {
    if (target == name && std::strcmp(word, "value") == 0) {
      target = value;
      continue;
    }
    size_t used = std::strlen(target), wordLength = std::strlen(word);
    if (used + wordLength + 2 > size) return false;
    if (used) target[used++] = ' ';
    std::memcpy(target + used, word, wordLength + 1);
  }
  return true;
}

// A Hash or Threads value above what an input may have is lowered to it;
// anything else goes to the engine as it is.
void feedLine(const uint8_t *line, size_t length) {
  char name[256], value[256];
  if (readSetoption(reinterpret_cast<const char *>(line), length, name, value, sizeof name)) {
    const long long asked = std::strtoll(value, nullptr, 10);
    const char *capped = nullptr;
    if (sameWord(name, "Hash") && asked > largestHashMb)
      capped = "setoption name Hash value 96\n";
    else if (sameWord(name, "Threads") && asked > mostThreads)
      capped = "setoption name Threads value 3\n";
    if (capped) {
      feedInput(capped, std::strlen(capped));
      return;
    }
  }
  feedInput(reinterpret_cast<const char *>(line), length);
  if (length == 0 || line[length - 1] != '\n') feedInput("\n", 1);
}

void pump(bool wait) {
  if (!wait && ++pollsWaited < pollsPerLine) return;
  pollsWaited = 0;
  if (inputAt < inputSize) {
    const void *newline = std::memchr(input + inputAt, '\n', inputSize - inputAt);
    const size_t end =
        newline ? static_cast<size_t>(static_cast<const uint8_t *>(newline) - input) + 1 : inputSize;
    feedLine(input + inputAt, end - inputAt);
    inputAt = end;
  } else if (!endGiven || wait) {
    // A session still waiting after its quit (none should) gets another.
    feedInput("quit\n", 5);
    endGiven = true;
  }
}

bool isMoveText(const char *text, size_t length) {
  if (length == 4 && std::strncmp(text, "0000", 4) == 0) return true;
  if (length != 4 && length != 5) return false;
  for (int i = 0; i < 4; ++i) {
    if (!(i % 2 ? text[i] >= '1' && text[i] <= '8' : text[i] >= 'a' && text[i] <= 'h')) return false;
  }
  return length == 4 || std::strchr("nbrq", text[4]);
}

// Every line is one of UCI's answers; a bestmove names a move, its ponder
// move as well.
void checkOutput(const char *out, size_t size) {
  static const char *const starts[] = {"id name ", "id author ", "option name ", "uciok",
                                       "readyok",  "info ",      "bestmove "};
  for (size_t at = 0; at < size;) {
    const char *line = out + at;
    const char *newline = static_cast<const char *>(std::memchr(line, '\n', size - at));
    FUZZ_CHECK(newline);
    const size_t length = static_cast<size_t>(newline - line);
    bool known = false;
    for (const char *start : starts) known |= std::strncmp(line, start, std::strlen(start)) == 0;
    FUZZ_CHECK(known);
    if (std::strncmp(line, "bestmove ", 9) == 0) {
      const char *move = line + 9;
      const char *blank = static_cast<const char *>(std::memchr(move, ' ', length - 9));
      const size_t moveLength = blank ? static_cast<size_t>(blank - move) : length - 9;
      FUZZ_CHECK(isMoveText(move, moveLength));
      if (blank) {
        FUZZ_CHECK(std::strncmp(blank, " ponder ", 8) == 0);
        FUZZ_CHECK(isMoveText(blank + 8, length - 9 - moveLength - 8));
      }
    }
    at += length + 1;
  }
}

void checkGame() {
  const int side = sideToMove;
  FUZZ_CHECK(side == 0 || side == 1);
  checkPosition(side);
  const uint32_t index = moveCounters & historyIndexMask;
  FUZZ_CHECK(index < keyHistorySize - maxPly);
  FUZZ_CHECK(keyHistory[index] == fullKey(side));
  FUZZ_CHECK(linesSetting >= 1 && linesSetting <= maxLines);
  FUZZ_CHECK(skillSetting >= 0 && skillSetting <= maxSkillLevel);
  FUZZ_CHECK(moveOverheadMs >= 0 && moveOverheadMs <= maxOverheadMs);
  FUZZ_CHECK(searchThreads() >= 1 && searchThreads() <= mostThreads);
  FUZZ_CHECK(hashMb() >= 1 && hashMb() <= largestHashMb);
}

SearchHooks initialHooks;

bool setUp() {
  prepareTarget();
  fuzzWorkDir::enter();
  fuzzWorkDir::writeFile(uciBook, reinterpret_cast<const uint8_t *>(bookText), sizeof bookText - 1);
  // No reader thread: the pump feeds the input from this one.
  setInputSource(nullptr);
  initialHooks = searchHooks;
  return true;
}

// What a fresh process would start its session with.
void startAfresh() {
  chess960 = false;
  ownBook = true;
  uciPonder = false;
  linesSetting = 1;
  skillSetting = maxSkillLevel;
  moveOverheadMs = 0;
  overheadGiven = false;
  fixedDepthMode = 0;
  depthSetting = defaultDepthSetting;
  FUZZ_CHECK(setSearchThreads(1));
  if (hashMb() != defaultHashMb) FUZZ_CHECK(setHashMb(defaultHashMb) == defaultHashMb);
  bookFileName = uciBook;
  loadUciBook();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  startAfresh();
  input = data, inputSize = size, inputAt = 0, pollsWaited = 0, endGiven = false;
  setInputPump(pump);

  char *out = nullptr;
  size_t outSize = 0;
  std::FILE *capture = open_memstream(&out, &outSize);
  FUZZ_CHECK(capture);
  std::FILE *engineOut = stdout;
  stdout = capture;
  // The first line, as the program's entry takes it to choose the protocol
  // and gives it back for the session to read again.
  InputLine first;
  FUZZ_CHECK(takeInputLine(first, true));
  putBackInputLine();
  FUZZ_CHECK(uciSession(first.text) == resultQuit);
  // Lines kept during a search that quit cut short are dropped with the
  // session, up to the end that the pump gives.
  char *line;
  while (nextUciCommand(line) && std::strcmp(line, "quit") != 0) {
  }
  std::fclose(capture);
  stdout = engineOut;
  setInputPump(nullptr);
  searchHooks = initialHooks;

  checkOutput(out, outSize);
  std::free(out);
  checkGame();
  return 0;
}
