#include "movegen/movegen.h"

uint64_t perft(int side, int depth, int ply) {
  if (depth == 0) return 1;
  const Bitboard checkers = checkersOf(kingSquare[side], side);
  // The moves of the last ply are counted, neither made nor listed.
  if (depth == 1) return static_cast<uint64_t>(countMoves(checkers, side, ply));
  generateMoves(checkers, side, ply);
  const SavedWords saved = saveWords();
  uint64_t leaves = 0;
  for (int i = 0; i < moveCount[ply]; ++i) {
    Move m = moveLists[ply][i];
    makeMove(m, side);
    leaves += perft(side ^ 1, depth - 1, ply + 1);
    unmakeMove(m, side);
    restoreWords(saved);
  }
  return leaves;
}
