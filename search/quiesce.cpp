#include "eval/eval.h"
#include "search/movePicker.h"
#include "search/search.h"
#include "search/tuning.h"

int quiesceBody(Bitboard checkers, int side, int ply, int alpha, int beta) {
  const int opponent = side ^ 1;
  const SavedWords saved = saveWords();
  const int m = sideMaterial(side);

  // Step 1. Stand pat, skipped when material alone decides.
  int best = -mateValue;
  int standPat = 0;
  bool evaluated = false;
  if (!checkers) {
    if (m - lazyMargin >= beta) return beta;
    if (m + lazyMargin > alpha) {
      int s = m + evaluate(side);
      best = standPat = s;
      evaluated = true;
      if (s > alpha) {
        if (s >= beta) return beta;
        alpha = s;
      }
    }
  }

  // Step 2. Captures and queen promotions, or every evasion when in check.
  generateCaptures(checkers, side, ply);
  Move *list = moveLists[ply];
  const int count = moveCount[ply];
  if (checkers && count == 0) return ply - mateValue;

  // Step 3. Search them, best victim first.
  for (int i = 0; i < count; ++i) {
    Move move = selectCapture(list, i, count);
    // A capture by a more valuable piece that loses the exchange is pruned.
    if (!checkers && !(move & promotionMask) &&
        pieceValue[movePiece(move)] > pieceValue[moveCaptured(move)] && staticExchange(move) < 0)
      continue;
    makeMove(move, side);
    ++quiesceCount;
    Bitboard childCheckers = checkersOf(kingSquare[opponent], opponent);
    int v = -quiesce(childCheckers, opponent, ply + 1, -beta, -alpha);
    unmakeMove(move, side);
    restoreWords(saved);
    if (v > best) {
      best = v;
      if (v > alpha) {
        if (v >= beta) return beta;
        alpha = v;
      }
    }
  }

  // Step 4. No capture reached alpha: the static score, computed now if the
  // lazy test skipped it. The position is as it was when it stood pat, so
  // that score still holds; it counts as an evaluation all the same, as the
  // figure the engine reports has always counted it.
  if (best >= alpha) return best;
  if (evaluated) {
    ++evalCount;
    return standPat;
  }
  return m + evaluate(side);
}

int quiesce(Bitboard checkers, int side, int ply, int alpha, int beta) {
  if (ply > selectiveDepth) selectiveDepth = ply;
  if (ply == maxPly - 1) return evaluate(side) + sideMaterial(side);
  return quiesceBody(checkers, side, ply, alpha, beta);
}
