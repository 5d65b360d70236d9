// parseMove on arbitrary text in positions chosen for their special moves.
// Whatever the text, the game may change only by one of the legal moves
// generated before the call, and the move's own coordinate text must name
// that same move again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tests/fuzz/fuzzCheck.h"

namespace {

const char *const positions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
    // Promotions, plain and capturing, for both sides.
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N w - - 0 1",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    // En passant, one of them exposing the king along the rank.
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "8/8/8/KPp4r/8/8/8/7k w - c6 0 2",
    "8/8/8/8/k2Pp2Q/8/8/4K3 b - d3 0 1",
    // Castling both ways, with one path attacked.
    "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
    "r3k2r/8/8/8/2b5/8/8/R3K2R w KQkq - 0 1",
    // In check, with few answers.
    "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1",
    "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
    // Stalemate and a long game number near the history's end.
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 900",
};
constexpr int positionCount = sizeof positions / sizeof positions[0];

bool setUp() {
  prepareTarget();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = setUp();
  (void)ready;
  if (size < 1 || size > lineBufferSize) return 0;
  // The first byte picks the position and, in its top bit, asks for the
  // side that is not to move, which has no move to play.
  FUZZ_CHECK(setupFen(positions[data[0] % positionCount]));
  int side = data[0] & 0x80 ? sideToMove ^ 1 : sideToMove;
  // As the command reader hands it over: at most 254 bytes and a NUL.
  char text[lineBufferSize] = {};
  std::memcpy(text, data + 1, size - 1);

  int mover = sideToMove;
  generateMoves(checkersOf(kingSquare[mover], mover), mover, 0);
  int legalCount = moveCount[0];
  Move legal[maxMoves];
  std::memcpy(legal, moveLists[0], sizeof(Move) * static_cast<size_t>(legalCount));
  PositionSnapshot before;
  before.take();
  uint32_t offsetBefore = historyOffset;

  Move played = 0xffffffff;
  int result = parseMove(text, side, &played);
  PositionSnapshot after;
  after.take();
  if (played == 0) {
    FUZZ_CHECK(result == resultNone);
    FUZZ_CHECK(after == before && historyOffset == offsetBefore);
    return 0;
  }
  FUZZ_CHECK(side == mover);
  FUZZ_CHECK(inList(played, legal, legalCount));
  FUZZ_CHECK(result >= resultGoesOn && result <= 6);
  FUZZ_CHECK(sideToMove == (mover ^ 1));
  checkPosition(mover ^ 1);

  // The same move made on the saved position gives the same board.
  before.put();
  historyOffset = offsetBefore;
  makeMove(played, mover);
  PositionSnapshot expected;
  expected.take();
  FUZZ_CHECK(std::memcmp(expected.pieces, after.pieces, sizeof after.pieces) == 0);
  FUZZ_CHECK(std::memcmp(expected.sides, after.sides, sizeof after.sides) == 0);
  FUZZ_CHECK(expected.kings[0] == after.kings[0] && expected.kings[1] == after.kings[1]);
  FUZZ_CHECK(expected.flags == after.flags && expected.material == after.material &&
             expected.key == after.key);

  // The move printed in coordinates reads back as the very same move.
  before.put();
  historyOffset = offsetBefore;
  char coordinates[lineBufferSize] = {};
  formatMove(played, coordinates);
  Move again = 0;
  parseMove(coordinates, mover, &again);
  FUZZ_CHECK(again == played);
  return 0;
}
