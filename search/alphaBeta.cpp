#include "eval/eval.h"
#include "search/movePicker.h"
#include "search/search.h"
#include "search/tuning.h"

namespace {

bool clockOrInputSaysStop() {
  if (timeIsUp(nowMillis() - thinkStart)) return true;
  if (nodeLimit && nodeCount + quiesceCount + helperNodes() >= nodeLimit) return true;
  return searchHooks.inputWaiting && searchHooks.inputWaiting();
}

bool timeToStop() {
  // The helpers leave the clock and the input to the main thread: they only
  // show how far they have come, and see whether they were released.
  if (helperIndex) {
    helperPoll();
    return false;
  }
  if (clockOrInputSaysStop()) return true;
  wakeHelpers();
  mainPoll();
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
  if (!helperIndex && searchHooks.rootMoveStarted && nowMillis() - thinkStart >= rootMoveReportDelayMs)
    searchHooks.rootMoveStarted(move, rootMovesStarted);
}

// Above depth 1 the move's child probes the tables: its slots are asked for
// before the test, which makes the move too (a word that fails it only
// wastes the prefetch).
Move verifiedHashMove(uint64_t key, int side, Bitboard checkers, int depth) {
  Move move = probeMove(key);
  if (!move) return 0;
  if (depth > 1) prefetchChildSlots(move, side, depth - 1);
  // Only a key collision could bring a move that is illegal here, and
  // making it would corrupt the position.
  return moveIsLegal(move, side, checkers) ? move : 0;
}

// The hash move, found by internal iterative deepening when missing. The
// reduced search of a node outside the principal variation tries no null
// move: the node itself has had its chance at one.
Move hashMoveOrIid(uint64_t key, Bitboard checkers, int side, int depth, int ply, int alpha, int beta,
                   NodeKind kind) {
  Move move = verifiedHashMove(key, side, checkers, depth);
  if (move || depth < iidMinDepth) return move;
  alphaBeta(checkers, side, depth - iidReduction, ply, alpha, beta, nonPvNode,
            kind == pvNode ? nullMoveAllowed : noNullMove);
  return verifiedHashMove(key, side, checkers, depth);
}

// The root's previous best move, when it is legal here.
Move rootPreviousBest(int side) {
  Move previous = 0;
  generateMoves(checkersOf(kingSquare[side], side), side, 0);
  if (rootMovesLimited) keepRootMoves();
  for (int i = 0; i < moveCount[0]; ++i)
    if (moveLists[0][i] == principalLine[0][0]) previous = principalLine[0][0];
  return previous;
}

// Passing: when the opponent, given a free move, still cannot reach beta,
// the node is taken to fail high; its lower bound is stored.
bool nullMoveFailsHigh(int side, int depth, int ply, int alpha, int beta, uint64_t vKey,
                       const SavedWords &saved) {
  const int opponent = side ^ 1;
  if (popCount(sideSets[side] & ~pieceSets[pawn] & ~pinnedSet(kingSquare[side], opponent)) <
      nullMoveMinPieces)
    return false;
  moveCounters += oneMoveCounters;
  stateFlags &= castleRightsMask;
  int v = -alphaBeta(0, opponent, nullMoveDepth(depth), ply + 1, -beta, -alpha, nonPvNode, noNullMove);
  stateFlags = saved.flags, moveCounters = saved.counters;
  if (searchHalted() || v < beta) return false;
  storeLowerBound(vKey, v);
  return true;
}

// The root's score in the iteration before this one.
int lastIterationScore() { return iterationScore[iterationDepth - 1]; }

// A move of a principal variation node raised alpha: its line is the move
// and the child's line.
void extendPrincipalLine(int ply, Move move) {
  principalLine[ply][ply] = move;
  for (int c = ply + 1; c < principalLength[ply + 1]; ++c) principalLine[ply][c] = principalLine[ply + 1][c];
  principalLength[ply] = principalLength[ply + 1];
}

}  // namespace

int alphaBeta(Bitboard checkers, int side, int depth, int ply, int alpha, int beta, NodeKind kind,
              NullMove nullMove) {
  const int opponent = side ^ 1;
  const bool pv = kind == pvNode;

  // Step 1. Ply limit.
  principalLength[ply] = ply;
  if (ply > selectiveDepth) selectiveDepth = ply;
  if (ply == maxPly - 1) return evaluate(side) + sideMaterial(side);

  // Step 2. Count the node; the three words a move does not restore.
  ++nodeCount;
  const SavedWords saved = saveWords();

  // Step 3. Clock and input.
  if ((nodeCount & pollInterval) == 0 && timeToStop()) stopFlag = 1;
  if (searchHalted()) return 0;

  // Step 4. Draws, never at the root.
  const uint64_t key = fullKey(side);
  if (ply > 0 && isDrawn(key)) return 0;

  // Step 5. The horizon.
  if (depth == 0) return quiesceBody(checkers, side, ply, alpha, beta);
  keyHistory[historyIndex()] = key;

  // Step 6. Value table.
  const uint64_t vKey = valueKey(side, depth);
  const ValueProbe probe = probeValue(vKey, alpha, beta);
  if (probe == probeReturnAlpha) return alpha;
  if (probe == probeReturnBeta) return beta;
  if (probe == probeNoNull) nullMove = noNullMove;

  // Step 7. Null move.
  if (!pv && !checkers && nullMove == nullMoveAllowed && depth >= nullMoveMinDepth &&
      nullMoveFailsHigh(side, depth, ply, alpha, beta, vKey, saved))
    return beta;

  // Step 8. The first move: the previous best at the root (which the list
  // then gives again), else the hash move (which it skips).
  const Move hashMove = ply == 0 ? 0 : hashMoveOrIid(key, checkers, side, depth, ply, alpha, beta, kind);
  const bool split = splitWork && depth >= splitMinDepth;
  MovePicker picker(checkers, side, ply, ply == 0 ? rootPreviousBest(side) : hashMove, hashMove,
                    split ? key : 0);

  // Step 9. The move loop: the first move of a principal variation node
  // with the full window, the others with a null window first.
  int best = pv ? alpha : -mateValue - 1;
  const int entryAlpha = alpha;
  int movesSearched = 0;
  for (Move move; (move = picker.next()) != 0; ++movesSearched) {
    // Step 10. Search the move, extending checks and single replies.
    const uint64_t progressKey = split ? moveProgressKey(key, move) : 0;
    if (split) beginMove(progressKey);
    if (ply == 0) reportRootMove(move, picker.givenFirst());
    // The next move's child, asked for while this one is searched.
    if (depth > 1)
      if (const Move ahead = picker.upcoming()) prefetchChildSlots(ahead, side, depth - 1);
    makeMove(move, side);
    Bitboard childCheckers = checkersOf(kingSquare[opponent], opponent);
    int newDepth = depth - 1 + ((childCheckers || picker.singleReply()) ? checkExtension : 0);
    // Only a child above the horizon probes the tables.
    if (newDepth > 0) prefetchSlots(fullKey(opponent), valueKey(opponent, newDepth));
    int v;
    if (movesSearched == 0 && pv) {
      v = -alphaBeta(childCheckers, opponent, newDepth, ply + 1, -beta, -alpha, pvNode, nullMoveAllowed);
      if (ply == 0) scoreDropped = iterationDepth > 1 && v < lastIterationScore() - scoreDropMargin;
    } else {
      v = -alphaBeta(childCheckers, opponent, newDepth, ply + 1, -alpha - 1, -alpha, nonPvNode,
                     nullMoveAllowed);
      if (v > alpha && v < beta && pv)
        v = -alphaBeta(childCheckers, opponent, newDepth, ply + 1, -beta, -alpha, pvNode, nullMoveAllowed);
    }
    unmakeMove(move, side);
    restoreWords(saved);
    if (split) endMove(progressKey);

    // Step 11. Results obtained after a stop change nothing.
    if (searchHalted() || v <= best) continue;
    if (v > alpha) {
      alpha = v;
      storeMove(key, move);
    }
    if (v >= beta) {
      if (isQuiet(move)) rememberCutoff(ply, move);
      storeLowerBound(vKey, v);
      return beta;
    }
    if (pv) {
      extendPrincipalLine(ply, move);
      if (ply == 0 && iterationDepth > 1 && v > lastIterationScore() - scoreRecoveryMargin) scoreDropped = 0;
      if (v == mateValue - 1 - ply) return v;
    }
    best = v;
  }
  if (picker.noLegalMove()) return checkers ? ply - mateValue : 0;

  // Step 12. No cut-off: store what is known.
  if (searchHalted()) return alpha;
  if (!pv)
    storeUpperBound(vKey, best);
  else if (alpha == entryAlpha)
    storeUpperBound(vKey, alpha);
  return alpha;
}
