#include <cstring>

#include "book/book.h"
#include "protocol/game/game.h"

int gameRecordLength = 0;

namespace {

// Everything a game move reads or changes, as it stood at the set-up.
struct SetupState {
  PositionWords position;
  uint64_t keys[keyHistorySize];
  int lineSide[bookRows];
  int count[2];
  int active;
};

SetupState setup;
Move recordMoves[gameRecordSize];
uint8_t recordGameOver[gameRecordSize];

void restoreSetup() {
  restorePosition(setup.position);
  std::memcpy(keyHistory, setup.keys, sizeof keyHistory);
  std::memcpy(bookLineSide, setup.lineSide, sizeof bookLineSide);
  bookCount[0] = setup.count[0];
  bookCount[1] = setup.count[1];
  bookActive = setup.active;
  resultGiven = 0;
}

}  // namespace

void startGameRecord() {
  setup.position = savePosition();
  std::memcpy(setup.keys, keyHistory, sizeof setup.keys);
  std::memcpy(setup.lineSide, bookLineSide, sizeof setup.lineSide);
  setup.count[0] = bookCount[0];
  setup.count[1] = bookCount[1];
  setup.active = bookActive;
  gameRecordLength = 0;
  resultGiven = 0;
}

void recordGameMove(Move move) {
  // A game longer than the record is taken back only as far as the position
  // where the record ran full, which becomes the set-up position.
  if (gameRecordLength == gameRecordSize) startGameRecord();
  recordMoves[gameRecordLength] = move;
  recordGameOver[gameRecordLength] = static_cast<uint8_t>(gameOver);
  ++gameRecordLength;
}

int takeBack(int plies) {
  int count = plies < gameRecordLength ? plies : gameRecordLength;
  if (count <= 0) return 0;
  int kept = gameRecordLength - count;
  restoreSetup();
  for (int i = 0; i < kept; ++i) advanceGame(recordMoves[i]);
  gameOver = recordGameOver[kept];
  gameRecordLength = kept;
  return count;
}
