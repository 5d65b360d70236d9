#include "eval/eval.h"
#include "search/search.h"

namespace {

constinit thread_local Bitboard rootCheckers;
constinit thread_local Move rootFirstLegal;
SearchLimits limits;  // of the current search

// Iterative deepening. Returns true when at least one iteration counts, so
// that principalLine[0][0] is a move searched now and not one left over.
bool deepen(int side, Bitboard checkers) {
  iterationDepth = 1;
  if (iterationLimit < 1) {
    iterationDepth = 0;
    return false;
  }
  for (;;) {
    scoreDropped = 0;
    selectiveDepth = 0;
    rootMovesStarted = 0;
    int v = alphaBeta(checkers, side, iterationDepth, 0, -mateValue, mateValue, pvNode, noNullMove);
    iterationScore[iterationDepth] = v;
    uint32_t elapsed = static_cast<uint32_t>(nowMillis() - thinkStart);
    thinkElapsed = elapsed;
    // A stopped iteration counts only if its root completed a move that
    // raised alpha.
    if (stopFlag && principalLength[0] == 0) {
      --iterationDepth;
      break;
    }
    if (searchHooks.iterationDone && principalLength[0] > 0)
      searchHooks.iterationDone({iterationDepth, v, elapsed, nodeCount + quiesceCount + helperNodes(),
                                 selectiveDepth, stopFlag != 0});
    if (iterationDepth >= mateValue - iterationScore[iterationDepth]) break;
    if (stopFlag) break;
    if (elapsed > softLimit / 2) break;
    if (nodeLimit && nodeCount + quiesceCount + helperNodes() >= nodeLimit) break;
    if (++iterationDepth > iterationLimit) break;
  }
  return iterationDepth > 0;
}

// The time rules: the clock shared out over the moves to go plus the
// increment; the hard limit is a fifth of the clock, or three tenths with
// an increment. A clock reported below zero counts as empty instead of
// wrapping to an endless budget.
void setTimeLimits(int64_t clockMs, int64_t movesToGo, int64_t incrementMs) {
  if (clockMs < 0) clockMs = 0;
  if (movesToGo < 1) movesToGo = 1;
  int64_t soft = clockMs / movesToGo + incrementMs;
  int64_t hard = incrementMs ? clockMs * 3 / 10 : clockMs / 5;
  softLimit = soft < 0 ? 0 : static_cast<uint64_t>(soft);
  hardLimit = hard < 0 ? 0 : static_cast<uint64_t>(hard);
}

// A fixed time for the move: the soft limit only decides whether another
// iteration starts, and at twice the budget it lets them start until the
// hard limit has run out.
void setMoveTime(uint64_t ms) {
  hardLimit = ms;
  softLimit = 2 * ms;
}

// Without a clock (searching on, or pondering before the ponderhit) the
// search runs on one that never runs out.
void applyLimits(bool pondering) {
  if (limits.infinite || pondering)
    setTimeLimits(unlimitedClockMs, defaultMovesToGo, 0);
  else if (limits.moveTimeMs >= 0)
    setMoveTime(static_cast<uint64_t>(limits.moveTimeMs));
  else
    setTimeLimits(limits.clockMs, limits.movesToGo, limits.incrementMs);
  nodeLimit = pondering ? 0 : limits.nodes;
}

}  // namespace

int startThinking(const SearchLimits &searchLimits) {
  const int side = sideToMove;
  rootCheckers = checkersOf(kingSquare[side], side);
  iterationScore[0] = 0;
  iterationDepth = 0;
  stopFlag = 0;
  evalCount = 0;
  nodeCount = 0;
  quiesceCount = 0;
  thinkElapsed = 0;
  limits = searchLimits;
  iterationLimit = limits.depth < maxPly - 1 ? limits.depth : maxPly - 1;
  applyLimits(limits.ponder);
  thinkStart = nowMillis();

  // The search must never be asked for a move that does not exist.
  generateMoves(rootCheckers, side, 0);
  rootFirstLegal = moveCount[0] ? moveLists[0][0] : 0;
  return moveCount[0];
}

void ponderHit() { applyLimits(false); }

Move deepenSearch() {
  startHelpers();
  const bool searched = deepen(sideToMove, rootCheckers);
  stopHelpers();
  if (searched) return principalLine[0][0];
  // Not even the first iteration finished: play the first legal move so the
  // clock never stalls.
  principalLine[0][0] = rootFirstLegal;
  return rootFirstLegal;
}

Move findMove(const SearchLimits &searchLimits) { return startThinking(searchLimits) ? deepenSearch() : 0; }
