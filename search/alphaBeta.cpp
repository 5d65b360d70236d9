#include "eval/eval.h"
#include "search/movePicker.h"
#include "search/search.h"

namespace {

// The clock and the input are polled every 2,048 nodes, about a millisecond
// of search: at fast time controls a coarser poll overran small clocks, and
// a pondering search took too long to notice the opponent's move. A first
// iteration (at most a root and its legal moves) always ends before it.
constexpr int pollInterval = 0x7ff;

inline int sideMaterial(int side) { return side ? -materialScore : materialScore; }

bool clockOrInputSaysStop() {
  uint64_t elapsed = nowMillis() - thinkStart;
  if (elapsed > hardLimit) return true;
  if (elapsed > softLimit && !scoreDropped) return true;
  if (nodeLimit && nodeCount + quiesceCount + helperNodes() >= nodeLimit) return true;
  return searchHooks.inputWaiting && searchHooks.inputWaiting();
}

bool timeToStop() {
  // The helpers leave the clock and the input to the main thread: they only
  // show how far they have come.
  if (helperIndex) {
    publishNodes();
    return false;
  }
  if (clockOrInputSaysStop()) return true;
  wakeHelpers();
  return false;
}

// One earlier occurrence since the last capture or pawn move, in the game
// or in the current line, is enough to score the node as a draw.
bool isDrawn(uint64_t key) {
  if (moveCounters >= repetitionCounters) {
    if (moveCounters >= fiftyMoveCounters) return true;
    int index = static_cast<int>(historyIndex());
    int last = index - static_cast<int>(halfMoveClock());
    for (int j = index - 2; j >= last && j >= 0; --j)
      if (keyHistory[j] == key) return true;
    return false;
  }
  return !(pieceSets[pawn] | pieceSets[rook] | pieceSets[queen]) && popCount(sideSets[0]) <= 2 &&
         popCount(sideSets[1]) <= 2;
}

// The interface learns which root move the main thread is on, once the
// search has gone on long enough for that to be worth a line.
// The previous best move, tried first, comes again in the list, where it
// is searched once more (against the bound it set) but is not a new move.
constinit thread_local Move rootFirstTried;

void reportRootMove(Move move, bool first) {
  if (first || rootMovesStarted == 0)
    rootFirstTried = first ? move : 0;
  else if (move == rootFirstTried)
    return;
  ++rootMovesStarted;
  if (!helperIndex && searchHooks.rootMoveStarted && nowMillis() - thinkStart >= 1000)
    searchHooks.rootMoveStarted(move, rootMovesStarted);
}

Move verifiedHashMove(uint64_t key, int side, Bitboard checkers) {
  Move move = probeMove(key);
  // Only a key collision could bring a move that is illegal here, and
  // making it would corrupt the position.
  return move && moveIsLegal(move, side, checkers) ? move : 0;
}

}  // namespace

int alphaBeta(Bitboard checkers, int side, int depth, int ply, int alpha, int beta, int pvNode,
              int nullAllowed) {
  const int opponent = side ^ 1;

  // Step 1. Ply limit.
  principalLength[ply] = ply;
  if (ply > selectiveDepth) selectiveDepth = ply;
  if (ply == maxPly - 1) return evaluate(side) + sideMaterial(side);

  // Step 2. Count the node; the three words a move does not restore.
  ++nodeCount;
  const SavedWords saved = saveWords();

  // Step 3. Clock and input.
  if ((nodeCount & pollInterval) == 0 && timeToStop()) {
    stopFlag = 1;
    return 0;
  }
  if (stopFlag) return 0;

  // Step 4. Draws, never at the root.
  const uint64_t key = fullKey(side);
  if (ply > 0 && isDrawn(key)) return 0;

  // Step 5. The horizon.
  if (depth == 0) return quiesceBody(checkers, side, ply, alpha, beta);
  keyHistory[historyIndex()] = key;

  // Step 6. Value table.
  const uint64_t vKey = valueKey(side, depth);
  switch (probeValue(vKey, alpha, beta)) {
    case probeReturnAlpha:
      return alpha;
    case probeReturnBeta:
      return beta;
    case probeNoNull:
      nullAllowed = 0;
      break;
    case probeNone:
      break;
  }

  // Step 7. Null move, with the depth halved.
  if (!pvNode && !checkers && nullAllowed && depth > 1 &&
      popCount(sideSets[side] & ~pieceSets[pawn] & ~pinnedSet(kingSquare[side], opponent)) >= 3) {
    moveCounters += oneMoveCounters;
    stateFlags &= castleRightsMask;
    int v = -alphaBeta(0, opponent, depth / 2 - 1, ply + 1, -beta, -alpha, 0, 0);
    stateFlags = saved.flags, moveCounters = saved.counters;
    if (!stopFlag && v >= beta) {
      storeLowerBound(vKey, v);
      return beta;
    }
  }

  // Step 8. The first move: the previous best at the root, else the hash
  // move, found by internal iterative deepening when missing.
  Move hashMove = 0, pending = 0;
  if (ply == 0) {
    generateMoves(checkersOf(kingSquare[side], side), side, 0);
    for (int i = 0; i < moveCount[0]; ++i)
      if (moveLists[0][i] == principalLine[0][0]) pending = principalLine[0][0];
  } else {
    hashMove = verifiedHashMove(key, side, checkers);
    if (!hashMove && depth >= 4) {
      alphaBeta(checkers, side, depth - 3, ply, alpha, beta, 0, pvNode);
      hashMove = verifiedHashMove(key, side, checkers);
    }
    pending = hashMove;
  }

  // Step 9. The move loop.
  MovePicker picker(checkers, side, ply, pending, hashMove);
  bool first = true;
  int best = pvNode ? alpha : -mateValue - 1;
  const int entryAlpha = alpha;
  for (Move move; (move = picker.next()) != 0;) {
    // Step 10. Search the move, extending checks and single replies.
    if (ply == 0) reportRootMove(move, picker.givenFirst());
    makeMove(move, side);
    Bitboard childCheckers = checkersOf(kingSquare[opponent], opponent);
    int newDepth = depth - 1 + ((childCheckers || picker.singleReply()) ? 1 : 0);
    // Only a child above the horizon probes the tables.
    if (newDepth > 0) prefetchSlots(fullKey(opponent), valueKey(opponent, newDepth));
    int v;
    if (first && pvNode) {
      v = -alphaBeta(childCheckers, opponent, newDepth, ply + 1, -beta, -alpha, 1, 1);
      if (ply == 0) scoreDropped = iterationDepth > 1 && v < iterationScore[iterationDepth - 1] - 40;
    } else {
      v = -alphaBeta(childCheckers, opponent, newDepth, ply + 1, -alpha - 1, -alpha, 0, 1);
      if (v > alpha && v < beta && pvNode)
        v = -alphaBeta(childCheckers, opponent, newDepth, ply + 1, -beta, -alpha, 1, 1);
    }
    unmakeMove(move, side);
    restoreWords(saved);
    first = false;

    // Step 11. Results obtained after a stop change nothing.
    if (stopFlag || v <= best) continue;
    if (v > alpha) {
      alpha = v;
      storeMove(key, move);
    }
    if (v >= beta) {
      if (isQuiet(move)) rememberCutoff(ply, move);
      storeLowerBound(vKey, v);
      return beta;
    }
    if (pvNode) {
      principalLine[ply][ply] = move;
      for (int c = ply + 1; c < principalLength[ply + 1]; ++c)
        principalLine[ply][c] = principalLine[ply + 1][c];
      principalLength[ply] = principalLength[ply + 1];
      if (ply == 0 && iterationDepth > 1 && v > iterationScore[iterationDepth - 1] - 20) scoreDropped = 0;
      if (v == mateValue - 1 - ply) return v;
    }
    best = v;
  }
  if (picker.noLegalMove()) return checkers ? ply - mateValue : 0;

  // Step 12. No cut-off: store what is known.
  if (stopFlag) return alpha;
  if (pvNode) {
    if (alpha == entryAlpha) storeUpperBound(vKey, alpha);
    return alpha;
  }
  storeUpperBound(vKey, best);
  return alpha;
}
