#include "movegen/movegen.h"

uint64_t perft(int side, int depth, int ply) {
  if (depth == 0) return 1;
  generateMoves(checkersOf(kingSquare[side], side), side, ply);
  // The last ply is counted, not made.
  if (depth == 1) return static_cast<uint64_t>(moveCount[ply]);
  const SavedWords saved = saveWords();
  uint64_t leaves = 0;
  for (int i = 0; i < moveCount[ply]; ++i) {
    Move m = moveLists[ply][i];
    makeMove(m, side);
    leaves += perft(side ^ 1, depth - 1, ply + 1);
    makeMove(m, side);
    restoreWords(saved);
  }
  return leaves;
}
