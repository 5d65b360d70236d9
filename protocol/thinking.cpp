#include <cstdio>
#include <cstdlib>

#include "book/book.h"
#include "eval/eval.h"
#include "protocol/protocol.h"

void printIteration(const IterationReport &report) {
  if (!postMode) return;
  std::printf("%2d %5d %6d %9lu  ", report.depth, report.score, static_cast<int>(report.elapsedMs / 10),
              static_cast<unsigned long>(static_cast<uint32_t>(report.nodes)));
  printPrincipalLine();
  std::printf("\n");
}

Move chooseMove(int ponder) {
  const int side = sideToMove;
  if (!startThinking(ponder)) return 0;
  if (bookActive && !ponder) {
    // The draw among the book lines varies from game to game.
    std::srand(static_cast<unsigned>(thinkStart));
    // The book is switched off once it has nothing for this side.
    Move bookMove = bookCount[side] > 0 ? chooseBookMove(side) : 0;
    if (bookMove) {
      // The next search tries it first at the root, as it would its own best move.
      principalLine[0][0] = bookMove;
      return bookMove;
    }
    bookActive = 0;
  }
  return deepenSearch();
}

int think(int ponder) {
  Move move = chooseMove(ponder);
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
