#include <cstdio>
#include <cstdlib>

#include "book/book.h"
#include "eval/eval.h"
#include "protocol/protocol.h"
#include "search/search.h"

namespace {

constexpr int64_t ponderClock = 99999999;

// The clock shared out over the moves to go plus the increment; the hard
// limit is a fifth of the clock, or three tenths with an increment. A clock
// reported below zero counts as empty instead of wrapping to an endless
// budget.
void setTimeLimits(int ponder) {
  int64_t clock = ponder ? ponderClock : timeLeft;
  if (clock < 0) clock = 0;
  int movesDone = fullMovesDone();
  int64_t movesToGo = movesPerSession > 0 ? int64_t{movesPerSession} - movesDone % movesPerSession + 1 : 32;
  int64_t soft = clock * 10 / movesToGo + static_cast<int64_t>(incrementSeconds) * 1000;
  int64_t hard = incrementSeconds ? clock * 3 : clock * 2;
  softLimit = soft < 0 ? 0 : static_cast<uint64_t>(soft);
  hardLimit = hard < 0 ? 0 : static_cast<uint64_t>(hard);
}

void printIteration(uint32_t elapsed) {
  std::printf("%2d %5d %6d %9lu  ", iterationDepth, iterationScore[iterationDepth],
              static_cast<int>(elapsed / 10),
              static_cast<unsigned long>(static_cast<uint32_t>(nodeCount + quiesceCount)));
  printPrincipalLine();
  std::printf("\n");
}

// Iterative deepening. Returns true when at least one iteration counts, so
// that principalLine[0][0] is a move searched now and not one left over.
bool deepen(int side, Bitboard checkers) {
  const int depthLimit = maxDepth < maxPly - 1 ? maxDepth : maxPly - 1;
  iterationDepth = 1;
  if (depthLimit < 1) {
    iterationDepth = 0;
    return false;
  }
  for (;;) {
    scoreDropped = 0;
    int v = alphaBeta(checkers, side, iterationDepth, 0, -mateValue, mateValue, 1, 0);
    iterationScore[iterationDepth] = v;
    uint32_t elapsed = static_cast<uint32_t>(nowMillis() - thinkStart);
    thinkElapsed = elapsed;
    // A stopped iteration counts only if its root completed a move that
    // raised alpha.
    if (stopFlag && principalLength[0] == 0) {
      --iterationDepth;
      break;
    }
    if (postMode && principalLength[0] > 0) printIteration(elapsed);
    if (iterationDepth >= mateValue - iterationScore[iterationDepth]) break;
    if (stopFlag) break;
    if (elapsed > softLimit / 2) break;
    if (++iterationDepth > depthLimit) break;
  }
  return iterationDepth > 0;
}

}  // namespace

Move findMove(int ponder) {
  const int side = sideToMove;
  const Bitboard checkers = checkersOf(kingSquare[side], side);
  iterationScore[0] = 0;
  iterationDepth = 0;
  stopFlag = 0;
  evalCount = 0;
  nodeCount = 0;
  quiesceCount = 0;
  thinkElapsed = 0;
  setTimeLimits(ponder);
  thinkStart = nowMillis();
  std::srand(static_cast<unsigned>(thinkStart));

  // The search must never be asked for a move that does not exist.
  generateMoves(checkers, side, 0);
  if (moveCount[0] == 0) return 0;
  const Move firstLegal = moveLists[0][0];

  if (bookActive && !ponder) {
    // The book is switched off once it has nothing for this side.
    Move bookMove = bookCount[side] > 0 ? chooseBookMove(side) : 0;
    if (bookMove) return bookMove;
    bookActive = 0;
  }
  if (deepen(side, checkers)) return principalLine[0][0];
  // Not even the first iteration finished: play the first legal move so the
  // clock never stalls.
  principalLine[0][0] = firstLegal;
  return firstLegal;
}

int think(int ponder) {
  Move move = findMove(ponder);
  if (ponder) return resultNone;
  if (!move) {
    gameOver = 1;
    return resultNone;
  }
  std::printf("%d. ... ", fullMovesDone() + 1);
  printMove(move);
  std::printf("\n");
  if (postMode) {
    int d = iterationDepth < maxDepth ? iterationDepth : maxDepth;
    if (d > maxPly - 1) d = maxPly - 1;
    uint32_t elapsed = thinkElapsed;
    uint32_t nodes = static_cast<uint32_t>(nodeCount + quiesceCount);
    std::printf("\nkibitz W: %d Nodes: %lu QNodes: %lu Evals: %d cs: %d knps: %lu\n", iterationScore[d],
                static_cast<unsigned long>(static_cast<uint32_t>(nodeCount)),
                static_cast<unsigned long>(static_cast<uint32_t>(quiesceCount)), evalCount,
                static_cast<int>(elapsed / 10), static_cast<unsigned long>(nodes / (elapsed + 1)));
  }
  return playGameMove(move);
}
