// The command interpreter on arbitrary input, in lines as the xboard front
// end hands them over (protocol/game/inputLines.cpp, then pendingLine.cpp and
// readCommand): the input is cut at each newline, one carriage return at
// the line's end is dropped, the line keeps its newline, the last line may
// come without one, and a line longer than lineBufferSize - 1 characters
// (its newline counted) is refused whole, so it changes nothing. Nothing here
// thinks (the main loop does that), so no command can wait; after every
// line the game must still be a sound position with settings the search
// can use.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "search/search.h"
#include "tests/fuzz/fuzzCheck.h"
#include "tests/fuzz/fuzzWorkDir.h"

namespace {

// A few lines for "new" to load, so that game moves prune a live book.
const char bookText[] =
    "[White \"Kestrova 5.2.3\"]\n"
    "[Black \"Someone\"]\n"
    "1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 *\n"
    "[White \"Someone\"]\n"
    "[Black \"Kestrova 5.2.3\"]\n"
    "1.e4 c5 2.Nf3 d6 3.d4 cxd4 4.Nxd4 Nf6 *\n"
    "[White \"Kestrova 5.2.3\"]\n"
    "[Black \"Someone\"]\n"
    "1.d4 d5 2.c4 e6 3.Nc3 Nf6 *\n";

struct Settings {
  int engineSide, depthSetting, timeLeft, movesPerSession, levelBase;
  int64_t incrementMillis, moveTimeMillis;
  int postMode, ponderMode, bookActive, gameOver, protocolVersion, analyzeMode;
  uint32_t historyOffset;

  void take() {
    *this = {::engineSide,      ::depthSetting,    ::timeLeft,    ::movesPerSession, ::levelBase,
             ::incrementMillis, ::moveTimeMillis,  ::postMode,    ::ponderMode,      ::bookActive,
             ::gameOver,        ::protocolVersion, ::analyzeMode, ::historyOffset};
  }
  void put() const {
    ::engineSide = engineSide, ::depthSetting = depthSetting, ::timeLeft = timeLeft;
    ::movesPerSession = movesPerSession, ::levelBase = levelBase, ::incrementMillis = incrementMillis;
    ::moveTimeMillis = moveTimeMillis, ::protocolVersion = protocolVersion, ::analyzeMode = analyzeMode;
    ::postMode = postMode, ::ponderMode = ponderMode, ::bookActive = bookActive, ::gameOver = gameOver;
    ::historyOffset = historyOffset;
  }
};
Settings initialSettings;
const char *const commandBook = fuzzWorkDir::bookFiles[1];

bool setUp() {
  initialSettings.take();  // the values the program starts with
  prepareTarget();
  fuzzWorkDir::enter();
  fuzzWorkDir::writeFile(commandBook, reinterpret_cast<const uint8_t *>(bookText), sizeof bookText - 1);
  return true;
}

void checkBookCounts() {
  int counted[3] = {};
  for (int side : bookLineSide) {
    FUZZ_CHECK(side >= 0 && side <= 2);
    ++counted[side];
  }
  FUZZ_CHECK(bookCount[0] == counted[0] && bookCount[1] == counted[1]);
}

void checkGame() {
  int side = sideToMove;
  FUZZ_CHECK(side == 0 || side == 1);
  checkPosition(side);
  uint32_t index = moveCounters & historyIndexMask;
  FUZZ_CHECK(index < keyHistorySize - maxPly);
  FUZZ_CHECK(keyHistory[index] == fullKey(side));
  FUZZ_CHECK(depthSetting >= minDepthLimit && depthSetting <= maxDepthLimit);
  FUZZ_CHECK(engineSide >= -1 && engineSide <= 1);
  checkBookCounts();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  initialSettings.put();
  bookFileName = commandBook;
  // Without "new" there is no book; the rows left by an earlier input are
  // marked dead as the program's own start leaves them when no file is read.
  bookCount[0] = bookCount[1] = 0;
  for (int &side : bookLineSide) side = 2;
  std::memset(killerMoves, 0, sizeof killerMoves);
  FUZZ_CHECK(setupFen(startFen));
  startGameRecord();  // take-back stops at this input's start

  size_t at = 0;
  while (at < size) {
    const uint8_t *newline = static_cast<const uint8_t *>(std::memchr(data + at, '\n', size - at));
    const size_t end = newline ? static_cast<size_t>(newline - data) : size;
    size_t length = end - at;
    if (length > 0 && data[at + length - 1] == '\r') --length;
    const size_t counted = length + (newline ? 1 : 0);
    const uint8_t *text = data + at;
    at = newline ? end + 1 : size;
    if (counted > lineBufferSize - 1) continue;
    char line[lineBufferSize];
    std::memcpy(line, text, length);
    if (newline) line[length++] = '\n';
    line[length] = 0;
    int result = executeCommand(line);
    FUZZ_CHECK(result >= resultQuit && result <= 6);
    checkGame();
    if (result == resultQuit) break;
  }
  return 0;
}
