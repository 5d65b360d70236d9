#include "protocol/game/game.h"

#include <cstdlib>
#include <cstring>

#include "book/book.h"

const BookImage *shippedBookImage = nullptr;

namespace {

Move bookMoveToTry = 0;  // the book's last move, while no search has come since

}  // namespace

// The shipped book's replay refuses no move, so its image serves whichever
// player the front end replays with; any other file is replayed by it.
void loadGameBook(BookMovePlayer player) {
  beginBookReplay();
  if (shippedBookImage && loadBookImage(*shippedBookImage))
    countReplayedPlies(shippedBookImage->plies);
  else
    loadBook(player);
  endBookReplay();
}

namespace {

// Every set-up ends so: the game goes on from the position (a book game or
// an earlier game that ended must not stop it), and take-back stops there.
void finishSetUp() {
  gameOver = 0;
  startGameRecord();
}

}  // namespace

void startBookGame(BookMovePlayer player) {
  loadGameBook(player);
  finishSetUp();
}

bool setUpGame(const char *fen) {
  if (!setupFen(fen)) return false;
  // The book's games all begin at the start position.
  bookActive = 0;
  finishSetUp();
  return true;
}

void setUpBookStart(const int lineSide[bookRows], const int count[2]) {
  setupFen(startFen);
  std::memcpy(bookLineSide, lineSide, sizeof bookLineSide);
  bookCount[0] = count[0];
  bookCount[1] = count[1];
  bookActive = bookCount[0] > 0 || bookCount[1] > 0;
  finishSetUp();
}

Move takeBookMove(int side) {
  if (!bookActive || bookCount[side] <= 0) return 0;
  // The draw among the book lines varies from game to game.
  std::srand(static_cast<unsigned>(thinkStart));
  const Move move = chooseBookMove(side);
  if (move) bookMoveToTry = move;
  return move;
}

int startGameSearch(SearchLimits limits) {
  limits.firstMove = bookMoveToTry;
  bookMoveToTry = 0;
  return startThinking(limits);
}

void forgetBookMove() { bookMoveToTry = 0; }
