// setupFen on arbitrary text, by the standard and by the Chess960 castling
// rule. A refused text must leave the position as it was; an accepted one
// must be a position every other subsystem can trust, down to two plies of
// make and unmake.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tests/fuzz/fuzzCheck.h"

namespace {

// Longer than any field limit of the reader, so the over-long paths are
// reached as well.
constexpr size_t maxText = 1024;

bool setUp() {
  prepareTarget();
  return true;
}

// Every legal move of side at ply, each verified by the single-move test
// and made and unmade; the unmake with the saved words must give back the
// position exactly, and the position after the move must itself be sound.
void walk(int side, int ply, int depth) {
  Bitboard checkers = checkersOf(kingSquare[side], side);
  generateMoves(checkers, side, ply);
  FUZZ_CHECK(moveCount[ply] >= 0 && moveCount[ply] <= maxMoves);
  if (depth == 0) return;
  PositionSnapshot before;
  before.take();
  for (int i = 0; i < moveCount[ply]; ++i) {
    Move m = moveLists[ply][i];
    FUZZ_CHECK(m != 0 && (m & ~moveBitsMask) == 0 && moveSide(m) == side);
    FUZZ_CHECK(moveIsLegal(m, side, checkers));
    makeMove(m, side);
    checkPosition(side ^ 1);
    walk(side ^ 1, ply + 1, depth - 1);
    makeMove(m, side);
    stateFlags = before.flags;
    moveCounters = before.counters;
    materialScore = before.material;
    PositionSnapshot after;
    after.take();
    FUZZ_CHECK(after == before);
  }
}

void checkText(const char *text) {
  setupFen(startFen);
  PositionSnapshot start;
  start.take();
  uint32_t offsetBefore = historyOffset;
  if (!setupFen(text)) {
    PositionSnapshot now;
    now.take();
    FUZZ_CHECK(now == start && historyOffset == offsetBefore);
    return;
  }
  int side = sideToMove;
  FUZZ_CHECK(side == 0 || side == 1);
  checkPosition(side);
  // The search writes up to maxPly keys beyond the game's index.
  uint32_t index = moveCounters & historyIndexMask;
  FUZZ_CHECK(index < keyHistorySize - maxPly);
  FUZZ_CHECK((index & 1) == static_cast<uint32_t>(side));
  FUZZ_CHECK(keyHistory[index] == fullKey(side));
  walk(side, 0, 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  if (size > maxText) return 0;
  char text[maxText + 1];
  std::memcpy(text, data, size);
  text[size] = 0;
  for (bool rule : {false, true}) {
    chess960 = rule;
    checkText(text);
  }
  chess960 = false;
  return 0;
}
