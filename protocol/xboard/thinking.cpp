#include <cstdio>

#include "book/book.h"
#include "eval/eval.h"
#include "protocol/xboard/xboard.h"

namespace {

// Protocol 2 shows mates as 100000 + N for a mate in N moves and -100000 - N
// when mated, and the score of a pondering search (the opponent's position)
// from the engine's side.
int protocolScore(int score) {
  if (protocolVersion < 2) return score;
  if (thinkingKind == thinkingPonder) score = -score;
  if (!isMateScore(score)) return score;
  const int moves = mateMoves(score);
  return score > 0 ? 100000 + moves : -100000 + moves;
}

// The moves left in this session of the clock, the current one included,
// and one more: a session's last move still keeps a reserve.
int64_t sessionMovesToGo() {
  int movesDone = fullMovesDone();
  return movesPerSession > 0 ? int64_t{movesPerSession} - movesDone % movesPerSession + 1 : defaultMovesToGo;
}

}  // namespace

SearchLimits xboardLimits(bool withoutClock) {
  SearchLimits limits;
  limits.depth = depthSetting;
  limits.clockMs = withoutClock ? unlimitedClockMs : clockAfterOverhead(int64_t{timeLeft} * 10);
  limits.movesToGo = sessionMovesToGo();
  limits.incrementMs = incrementMillis;
  if (moveTimeMillis > 0 && !withoutClock) limits.moveTimeMs = moveTimeMillis;
  limits.skillLevel = skillSetting;
  limits.elo = ratedElo();
  limits.humanPace = humanPaceSetting;
  limits.lines = linesSetting;
  return limits;
}

bool printIteration(const IterationReport &report) {
  // The lines asked for by MultiPV, best first; those below them, which a
  // weakened search looks for, are not shown.
  if (!postMode || report.lineNumber > linesSetting) return false;
  // Analysis and pondering end at the next line the interface sends, which
  // may change the position: once one has been read, a line of this search
  // would be shown for a position that is gone. A line that has arrived is
  // read first.
  bool stop = false;
  if (thinkingKind != thinkingOwnMove) {
    stop = pollSearchInput() != 0;
    if (commandLinePending()) return stop;
  }
  std::printf("%2d %5d %6d %9lu  ", report.depth, protocolScore(report.score),
              static_cast<int>(report.elapsedMs / 10),
              static_cast<unsigned long>(static_cast<uint32_t>(report.nodes)));
  if (report.lineNumber == 1) {
    printPrincipalLine();
  } else {
    for (int i = 0; i < report.lineLength; ++i) {
      printMove(report.line[i]);
      std::printf(" ");
    }
  }
  std::printf("\n");
  return stop;
}

SearchResult chooseMove(int ponder) {
  const int side = sideToMove;
  SearchResult result;
  if (!startGameSearch(xboardLimits(ponder))) return result;
  if (bookActive && ownBook && !ponder) {
    // Nothing searched: every figure of the result stays 0.
    if ((result.move = takeBookMove(side))) return result;
    // The book is switched off once it has nothing for this side.
    bookActive = 0;
  }
  return deepenSearch();
}

void analyse() {
  // Without a clock and as deep as the search goes; the lines are posted as
  // the iterations end, and no move is played.
  SearchLimits limits = xboardLimits(true);
  limits.depth = maxDepthLimit;
  limits.skillLevel = maxSkillLevel;  // an analysis is at full strength
  limits.elo = 0;
  thinkingKind = thinkingAnalysis;
  if (startGameSearch(limits)) deepenSearch();
  collectHelpers();
  thinkingKind = thinkingOwnMove;
}

int think(int ponder) {
  thinkingKind = ponder ? thinkingPonder : thinkingOwnMove;
  SearchResult result = chooseMove(ponder);
  const Move move = result.move;
  thinkingKind = thinkingOwnMove;
  // The move goes out first: the helpers may have yet to be run to their
  // end, which on a busy machine can take longer than the clock has left.
  const bool printed = !ponder && move && !(stopFlag && pendingLineCancelsMove());
  if (printed) {
    if (protocolVersion >= 2) {
      std::printf("move ");
    } else {
      std::printf("%d. ... ", fullMovesDone() + 1);
    }
    printMove(move);
    std::printf("\n");
  }
  collectHelpers(result);
  if (ponder) return resultNone;
  if (!move) {
    announceResult(finishedPositionResult());
    return resultNone;
  }
  // A take-back, a new game or the like came in while the engine thought.
  if (!printed) return resultNone;
  if (postMode) {
    const uint32_t elapsed = result.elapsedMs;
    const uint32_t nodes = static_cast<uint32_t>(result.nodes + result.quiesceNodes);
    std::printf("\nkibitz W: %d Nodes: %lu QNodes: %lu Evals: %d cs: %d knps: %lu\n", result.score,
                static_cast<unsigned long>(static_cast<uint32_t>(result.nodes)),
                static_cast<unsigned long>(static_cast<uint32_t>(result.quiesceNodes)), result.evals,
                static_cast<int>(elapsed / 10), static_cast<unsigned long>(nodes / (elapsed + 1)));
  }
  return announceResult(playGameMove(move));
}
