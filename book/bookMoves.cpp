#include <cstdlib>

#include "book/book.h"

Move chooseBookMove(int side) {
  if (bookCount[side] <= 0) return 0;
  uint32_t ply = historyIndex();
  if (ply >= bookPlies) return 0;
  // Every live line of the side is equally likely, so a move that many book
  // games play is chosen more often. The draw is cut to 0..32767 whatever
  // RAND_MAX is, so that the choice does not depend on the C library.
  int k = (std::rand() & 0x7fff) % bookCount[side];
  for (int row = 0; row < bookRows; ++row) {
    if (bookLineSide[row] != side) continue;
    if (k-- == 0) return bookLines[row][ply];
  }
  return 0;
}

// After the move that brought the game to history index h, a line lives on
// only if it played that move at h - 1 and still has a move at h.
void pruneBook(Move played) {
  uint32_t ply = historyIndex();
  for (int row = 0; row < bookRows; ++row) {
    int side = bookLineSide[row];
    if (side != 0 && side != 1) continue;
    if (ply == 0 || ply >= bookPlies || bookLines[row][ply - 1] != played || bookLines[row][ply] == 0) {
      --bookCount[side];
      bookLineSide[row] = deadBookLine;
    }
  }
}
