// The book loader on arbitrary PGN text. Whatever the file holds, the
// counts must match the rows, every live row must be a legal game from the
// start position that ends in a 0 inside its row, and the game after loading
// must be the start position.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "book/book.h"
#include "tests/fuzz/fuzzCheck.h"
#include "tests/fuzz/fuzzWorkDir.h"

namespace {

constexpr size_t maxBook = 1 << 16;

PositionSnapshot startPosition;

// The rows the loader fills: one for each piece of the file, as fgets cuts
// it (up to and including a newline, at most 254 bytes), whose first byte is
// '1', up to the table's size.
int rowsRead(const uint8_t *data, size_t size) {
  int rows = 0;
  size_t at = 0;
  while (at < size && rows < bookRows) {
    bool moveLine = data[at] == '1';
    size_t length = 0;
    while (at < size && length < lineBufferSize - 1) {
      ++length;
      if (data[at++] == '\n') break;
    }
    rows += moveLine;
  }
  return rows;
}

bool setUp() {
  prepareTarget();
  fuzzWorkDir::enter();
  FUZZ_CHECK(setupFen(startFen));
  startPosition.take();
  return true;
}

void replayRow(const Move *row) {
  FUZZ_CHECK(setupFen(startFen));
  FUZZ_CHECK(row[0] != 0);
  int side = 0;
  int ply = 0;
  for (; ply < bookPlies && row[ply] != 0; ++ply) {
    generateMoves(checkersOf(kingSquare[side], side), side, 0);
    FUZZ_CHECK(inList(row[ply], moveLists[0], moveCount[0]));
    makeMove(row[ply], side);
    side ^= 1;
  }
  FUZZ_CHECK(ply < bookPlies);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  if (size > maxBook) return 0;
  bookFileName = fuzzWorkDir::bookFiles[0];
  fuzzWorkDir::writeFile(bookFileName, data, size);
  newGame();

  PositionSnapshot now;
  now.take();
  FUZZ_CHECK(now == startPosition);
  FUZZ_CHECK(historyOffset == 0 && engineSide == 1 && gameOver == 0);
  // Rows past those read hold no line, even when tags after the last game
  // named the engine.
  int rows = rowsRead(data, size);
  int counted[3] = {};
  for (int row = 0; row < bookRows; ++row) {
    int side = bookLineSide[row];
    FUZZ_CHECK(side >= 0 && side <= 2);
    if (row >= rows) FUZZ_CHECK(side == 2);
    ++counted[side];
  }
  FUZZ_CHECK(bookCount[0] == counted[0] && bookCount[1] == counted[1]);
  FUZZ_CHECK(bookActive == (counted[0] + counted[1] > 0));
  for (int row = 0; row < rows; ++row) {
    if (bookLineSide[row] != 2) replayRow(bookLines[row]);
  }
  return 0;
}
