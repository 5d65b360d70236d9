#include <chrono>
#include <thread>

#include "eval/eval.h"
#include "search/search.h"

namespace {

constinit thread_local Bitboard rootCheckers;
constinit thread_local Move rootFirstLegal;
SearchLimits limits;  // of the current search
// Milliseconds since thinkStart when the last iteration ended, or when the
// wait at a person's pace did.
uint32_t thinkElapsed;

// The root moves the search may play (the legal ones, or those of the
// limits), and how many lines it looks for among them.
Move rootAllowed[maxMoves];
int rootAllowedCount = 0;
int lineCount = 1;

struct RootLine {
  Move moves[maxPly];
  int length;
  int score;
  bool lowerBound;
};
// The lines of the iteration in progress, best first once it is done, and
// those of the last iteration that found every line.
RootLine lines[maxLines];
RootLine completeLines[maxLines];
int completeCount = 0;

void takeLine(RootLine &line, int score) {
  line.length = principalLength[0];
  for (int i = 0; i < line.length; ++i) line.moves[i] = principalLine[0][i];
  line.score = score;
  line.lowerBound = stopFlag != 0;
}

// Line k is the best of the allowed root moves that the lines before it
// left out.
void allowLine(int k) {
  static Move moves[maxMoves];
  int count = 0;
  for (int i = 0; i < rootAllowedCount; ++i) {
    bool taken = false;
    for (int j = 0; j < k; ++j) taken |= lines[j].moves[0] == rootAllowed[i];
    if (!taken) moves[count++] = rootAllowed[i];
  }
  limitRootMoves(moves, count);
}

// Searches the lines of one iteration; returns how many it found (fewer
// after a stop; a line counts once its root completed a move that raised
// alpha).
int searchLines(int side, Bitboard checkers) {
  const bool limited = lineCount > 1 || limits.rootMoveCount > 0;
  int found = 0;
  int droppedAfterBest = 0;
  const int previousScore = iterationScore[iterationDepth - 1];
  for (int k = 0; k < lineCount; ++k) {
    if (limited) allowLine(k);
    rootMovesStarted = 0;  // each line numbers the root moves it searches from 1
    if (k > 0) {
      // The later lines are worse by nature: their scores say nothing of a
      // drop of the best one, which alone may lengthen the search. Each
      // starts from its own move of the last iteration.
      iterationScore[iterationDepth - 1] = -mateValue;
      principalLine[0][0] = k < completeCount ? completeLines[k].moves[0] : 0;
    }
    int v = alphaBeta(checkers, side, iterationDepth, 0, -mateValue, mateValue, pvNode, noNullMove);
    // The main thread's own stop: a helper has finished the iteration.
    if (threadStop && !stopFlag) v = takeHelperIteration();
    if (k == 0) droppedAfterBest = scoreDropped;
    if (stopFlag && principalLength[0] == 0) break;
    takeLine(lines[found++], v);
    if (stopFlag) break;
  }
  iterationScore[iterationDepth - 1] = previousScore;
  scoreDropped = droppedAfterBest;
  if (limited) unlimitRootMoves();
  // Best first; the search of a later line may find more than an earlier
  // one did, as a deeper look at its moves can.
  for (int i = 1; i < found; ++i) {
    for (int j = i; j > 0 && lines[j].score > lines[j - 1].score; --j) {
      RootLine swap = lines[j];
      lines[j] = lines[j - 1];
      lines[j - 1] = swap;
    }
  }
  if (found > 0) {
    // The next iteration, and the front end, take the best line from here.
    for (int i = 0; i < lines[0].length; ++i) principalLine[0][i] = lines[0].moves[i];
    principalLength[0] = lines[0].length;
  }
  return found;
}

bool mateProved(int score) { return limits.mateMoves > 0 && score >= mateValue - (2 * limits.mateMoves - 1); }

// Iterative deepening. Returns true when at least one iteration counts, so
// that principalLine[0][0] is a move searched now and not one left over.
bool deepen(int side, Bitboard checkers) {
  iterationDepth = 1;
  completeCount = 0;
  if (iterationLimit < 1) {
    iterationDepth = 0;
    return false;
  }
  for (;;) {
    scoreDropped = 0;
    selectiveDepth = 0;
    publishMainDepth(iterationDepth);
    const int found = searchLines(side, checkers);
    uint32_t elapsed = static_cast<uint32_t>(nowMillis() - thinkStart);
    thinkElapsed = elapsed;
    if (found == 0) {
      --iterationDepth;
      break;
    }
    const int v = lines[0].score;
    iterationScore[iterationDepth] = v;
    if (found == lineCount) {
      for (int k = 0; k < found; ++k) completeLines[k] = lines[k];
      completeCount = found;
    }
    if (searchHooks.iterationDone) {
      const uint64_t nodes = nodeCount + quiesceCount + helperNodes();
      for (int k = 0; k < found; ++k)
        if (searchHooks.iterationDone({iterationDepth, lines[k].score, elapsed, nodes, selectiveDepth,
                                       lines[k].lowerBound, lines[k].moves, lines[k].length, k + 1}))
          stopFlag = 1;
    }
    if (iterationDepth >= mateValue - iterationScore[iterationDepth]) break;
    if (mateProved(v)) break;
    if (stopFlag) break;
    if (!iterationMayStart(elapsed)) break;
    if (nodeLimit && nodeCount + quiesceCount + helperNodes() >= nodeLimit) break;
    if (++iterationDepth > iterationLimit) break;
  }
  return iterationDepth > 0;
}

// A rated player's look at each line of the last whole iteration: its
// score, and how the position looks right after its move.
int chooseRatedRootLine() {
  static RatedCandidate candidates[maxLines];
  const int side = sideToMove;
  for (int k = 0; k < completeCount; ++k) {
    const Move move = completeLines[k].moves[0];
    const SavedWords saved = saveWords();
    makeMove(move, side);
    const int opponent = side ^ 1;
    const int glance = -(evaluate(opponent) + (opponent ? -materialScore : materialScore));
    unmakeMove(move, side);
    restoreWords(saved);
    candidates[k] = {completeLines[k].score, glance, moveCaptured(move) != noPiece};
  }
  return chooseRatedLine(candidates, completeCount, limits.elo);
}

// The move to play from the lines of the last iteration: the best, or at a
// lower skill level a choice among the lines of the last whole iteration.
const RootLine &playedRootLine() {
  if (limits.elo && completeCount >= 2) return completeLines[chooseRatedRootLine()];
  if (limits.skillLevel >= maxSkillLevel || completeCount < 2) return lines[0];
  int scores[maxLines];
  for (int k = 0; k < completeCount; ++k) scores[k] = completeLines[k].score;
  return completeLines[chooseSkillLine(scores, completeCount, limits.skillLevel)];
}

// A pondering search has no node budget until the ponderhit, as it has no
// clock.
void applyLimits(bool pondering) {
  applyTimeRules(limits, pondering);
  nodeLimit = pondering ? 0 : limits.nodes;
}

// Waits out a person's time for the move, polling the input as the search
// does: anything that would stop a search ends the wait.
void waitAtHumanPace() {
  const uint64_t pace = humanPaceMs(softLimit, hardLimit, rootAllowedCount);
  while (!stopFlag && nowMillis() - thinkStart < pace) {
    if (searchHooks.inputWaiting && searchHooks.inputWaiting()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  thinkElapsed = static_cast<uint32_t>(nowMillis() - thinkStart);
}

}  // namespace

int startThinking(const SearchLimits &searchLimits) {
  collectHelpers();
  waitForNewHashTables();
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
  if (limits.firstMove) principalLine[0][0] = limits.firstMove;
  const int weakestDepth = limits.elo ? eloProfile(limits.elo).depth : skillDepth(limits.skillLevel);
  int depth = limits.depth < weakestDepth ? limits.depth : weakestDepth;
  iterationLimit = depth < maxPly - 1 ? depth : maxPly - 1;
  applyLimits(limits.ponder);
  thinkStart = nowMillis();

  // The search must never be asked for a move that does not exist.
  generateMoves(rootCheckers, side, 0);
  rootFirstLegal = moveCount[0] ? moveLists[0][0] : 0;
  rootAllowedCount = 0;
  if (limits.rootMoveCount > 0) {
    for (int i = 0; i < limits.rootMoveCount; ++i) rootAllowed[rootAllowedCount++] = limits.rootMoves[i];
    rootFirstLegal = rootAllowed[0];
  } else {
    for (int i = 0; i < moveCount[0]; ++i) rootAllowed[rootAllowedCount++] = moveLists[0][i];
  }
  int wanted = limits.lines < 1 ? 1 : limits.lines > maxLines ? maxLines : limits.lines;
  if (limits.elo) {
    const int rated = eloProfile(limits.elo).lines;
    if (wanted < rated) wanted = rated;
  } else if (limits.skillLevel < maxSkillLevel && wanted < skillLines) {
    wanted = skillLines;
  }
  lineCount = wanted < rootAllowedCount ? wanted : rootAllowedCount;
  return moveCount[0];
}

void ponderHit() { applyLimits(false); }

SearchResult deepenSearch() {
  startHelpers(lineCount == 1 && limits.rootMoveCount == 0);
  const bool searched = deepen(sideToMove, rootCheckers);
  releaseHelpers();
  // Only against a clock: a search without one has no pace to keep.
  const bool clocked = limits.moveTimeMs >= 0 || limits.clockMs < unlimitedClockMs;
  if (limits.elo && limits.humanPace && clocked && !limits.infinite && !limits.ponder) waitAtHumanPace();
  SearchResult result;
  // A search that reached its deepest iteration has counted one past it.
  result.depth = iterationDepth < iterationLimit ? iterationDepth : iterationLimit;
  result.score = iterationScore[result.depth];
  result.nodes = nodeCount;
  result.quiesceNodes = quiesceCount;
  result.evals = evalCount;
  result.elapsedMs = thinkElapsed;
  if (searched) {
    const RootLine &played = playedRootLine();
    for (int i = 0; i < played.length; ++i) principalLine[0][i] = played.moves[i];
    principalLength[0] = played.length;
    result.move = played.moves[0];
    if (played.length > 1) result.ponderMove = played.moves[1];
    return result;
  }
  // Not even the first iteration finished: play the first legal move so the
  // clock never stalls.
  principalLine[0][0] = rootFirstLegal;
  result.move = rootFirstLegal;
  return result;
}

SearchResult findMove(const SearchLimits &searchLimits) {
  SearchResult result;
  if (!startThinking(searchLimits)) return result;
  result = deepenSearch();
  collectHelpers(result);
  return result;
}
