#include <cstdlib>

#include "book/book.h"
#include "protocol/protocol.h"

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

void newGame() {
  loadGameBook(tryUserMove);
  engineSide = 1;
  // A book game that ended in mate or a draw must not stop the new game.
  gameOver = 0;
  startGameRecord();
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
