#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>

#include "eval/eval.h"
#include "search/search.h"

// One search with helpers, step by step:
//  1. setSearchThreads starts the helpers; each waits in helperLoop for a
//     search.
//  2. deepenSearch's startHelpers copies the main thread's root out (root).
//  3. The main thread's first node poll that does not stop the search wakes
//     the helpers (wakeHelpers): a search that ends before it never does.
//  4. Each helper searches the root from depth 1 on (helperSearch), at the
//     main thread's depth (mainDepth) or one more, and publishes the lines
//     of the iterations it finishes (publishIteration). At its polls the
//     main thread sees whether a helper has finished its iteration
//     (mainPoll) and then takes that line instead (takeHelperIteration).
//  5. The main thread's search ends: releaseHelpers tells the helpers to
//     end, and deepenSearch returns at once, so that the move goes out.
//  6. collectHelpers waits for them, and adds their counts to the main
//     thread's.
//
// Each thread has its own position, key history, lines, ordering tables,
// counters and iterations. What the threads share, all of it:
//  - the hash tables (search/hash.cpp): written by every thread, each entry
//    one relaxed atomic word;
//  - the marks of the moves in progress (search/movesInProgress.cpp):
//    written by every thread at the nodes that split the work;
//  - the finished iterations' lines (finished, finishedDepth): written by
//    the helpers, read by the main thread, under finishedMutex;
//  - the main thread's depth (mainDepth): written by the main thread, read
//    by the helpers;
//  - the node counts (runningNodes while they search, finalCounts once they
//    have finished): a slot per helper, read by the main thread;
//  - the stops: stopFlag, written by the main thread (and between searches)
//    and read by all, and helpersReleased, written by the main thread and
//    read by the helpers, each of which then sets its own threadStop;
//  - written by the main thread only between searches, or before it wakes
//    the helpers, and read by them after: the root copy, the limits
//    (iterationLimit), splitWork and shareHelperIterations; and the pool's
//    own state, under poolMutex.

constinit thread_local int helperIndex = 0;
constinit thread_local bool threadStop = false;

namespace {

// What a helper needs of the main thread's state when a search starts,
// written by the main thread before it wakes the helpers.
struct RootCopy {
  PositionWords position;
  uint64_t keys[keyHistorySize];  // from the last capture or pawn move up to the root
  Move killers[killerRows];
  int history[historySize];
  Move bestMove;
};
RootCopy root;

struct HelperCounts {
  uint64_t nodes;
  uint64_t quiesceNodes;
  int evals;
};
// Written by each helper at the end of its search, read by the main thread
// once every helper has finished.
HelperCounts finalCounts[maxSearchThreads];
// Published by each helper at its node poll while it searches.
std::atomic<uint64_t> runningNodes[maxSearchThreads];

std::mutex poolMutex;
std::condition_variable helpersWake;  // a search starts, or helpers must end
std::condition_variable helpersDone;  // the last helper of a search has finished
uint64_t searchGeneration = 0;        // counts the searches that had helpers
int helpersWanted = 0;                // helpers with a higher index end
int helpersBusy = 0;                  // helpers still searching the current root

// The main thread's own state: it alone changes these.
int activeHelpers = 0;
bool helpersPending = false;      // the root is copied out, the helpers not yet woken
bool helpersWoken = false;        // searching beside the main thread
bool helpersUncollected = false;  // woken for a search that has returned, not yet waited for

// A search with less time than this runs on the main thread alone. Where a
// core is shared by the search's threads, each waits up to a scheduler
// period (some 25 to 40 ms on Linux) for its turn, the main thread included,
// which could then see its time run out only long after the fact; and
// helpers that start from the first iteration add next to nothing to so
// short a search.
constexpr uint64_t helperMinTimeMs = 50;

// A search that ended by itself (its depth, its time, a mate) leaves the stop
// flag as the front end must see it: the helpers are told to end by this
// instead, and each sets its own stop at its next poll.
std::atomic<bool> helpersReleased{false};

// The depth of the main thread's current iteration. A helper that finishes
// an iteration goes on at the next depth, or at this one when the main thread
// is deeper already: every thread searches the main thread's depth, or one
// more while it waits, so the entries a helper leaves in the value table,
// keyed by depth, are the ones the main thread probes.
std::atomic<int> mainDepth{0};

// The iterations the helpers have finished, and their lines, for the main
// thread to take in place of its own.
bool shareHelperIterations = false;  // written only between searches
uint32_t shareSearch = 0;            // counts the searches that share them
std::atomic<int> finishedDepth{0};   // the deepest finished in this search
std::mutex finishedMutex;
struct FinishedIteration {
  uint32_t search;  // the shareSearch it was found in
  int score;
  int length;
  Move moves[maxPly];
};
FinishedIteration finished[maxPly];
int iterationsTaken = 0;  // by the main thread in the current search

void publishIteration(int depth, int score) {
  if (!shareHelperIterations || principalLength[0] == 0) return;
  std::lock_guard<std::mutex> lock(finishedMutex);
  if (depth <= finishedDepth.load(std::memory_order_relaxed)) return;
  FinishedIteration &slot = finished[depth];
  slot.search = shareSearch;
  slot.score = score;
  slot.length = principalLength[0];
  std::copy(principalLine[0], principalLine[0] + principalLength[0], slot.moves);
  finishedDepth.store(depth, std::memory_order_relaxed);
}

// The keys a search reads of the history, from the last capture or pawn
// move up to the root, between the thread's own history and the root
// copy's; the position is the root already.
void copyKeyHistory(uint64_t *to, const uint64_t *from) {
  const uint32_t index = historyIndex();
  const uint32_t first = index > halfMoveClock() ? index - halfMoveClock() : 0;
  std::memcpy(to + first, from + first, (index - first) * sizeof *to);
}

void copyRoot() {
  restorePosition(root.position);
  copyKeyHistory(keyHistory, root.keys);
  std::memcpy(killerMoves, root.killers, sizeof killerMoves);
  std::memcpy(historyCounts, root.history, sizeof historyCounts);
  principalLine[0][0] = root.bestMove;
}

void helperSearch() {
  copyRoot();
  nodeCount = 0;
  quiesceCount = 0;
  evalCount = 0;
  threadStop = false;
  const int side = sideToMove;
  const Bitboard checkers = checkersOf(kingSquare[side], side);
  iterationScore[0] = 0;
  for (int depth = 1; depth <= iterationLimit && !searchHalted();
       depth = std::max(depth + 1, mainDepth.load(std::memory_order_relaxed))) {
    iterationDepth = depth;
    scoreDropped = 0;
    iterationScore[depth] = alphaBeta(checkers, side, depth, 0, -mateValue, mateValue, pvNode, noNullMove);
    if (!searchHalted()) publishIteration(depth, iterationScore[depth]);
  }
}

void helperLoop(int index, uint64_t seenGeneration) {
  helperIndex = index;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(poolMutex);
      helpersWake.wait(lock, [&] { return index > helpersWanted || searchGeneration != seenGeneration; });
      if (index > helpersWanted) return;
      seenGeneration = searchGeneration;
    }
    helperSearch();
    std::lock_guard<std::mutex> lock(poolMutex);
    finalCounts[index] = {nodeCount, quiesceCount, evalCount};
    if (--helpersBusy == 0) helpersDone.notify_all();
  }
}

// Declared after what it uses, so that it is destroyed first: at the end of
// the program the helpers are told to end and joined.
struct HelperPool {
  std::thread threads[maxSearchThreads];
  ~HelperPool() { setSearchThreads(1); }
} pool;

// Tells the helpers above the count to end, and waits for them.
void endHelpersAbove(int helpers, int running) {
  {
    std::lock_guard<std::mutex> lock(poolMutex);
    helpersWanted = helpers;
  }
  helpersWake.notify_all();
  for (int i = helpers + 1; i <= running; ++i) pool.threads[i].join();
}

}  // namespace

int searchThreads() { return activeHelpers + 1; }

bool setSearchThreads(int count) {
  if (count < 1 || count > maxSearchThreads) return false;
  collectHelpers();
  const int helpers = count - 1;
  if (helpers <= activeHelpers) {
    endHelpersAbove(helpers, activeHelpers);
    activeHelpers = helpers;
    return true;
  }
  {
    std::lock_guard<std::mutex> lock(poolMutex);
    helpersWanted = helpers;
  }
  for (int i = activeHelpers + 1; i <= helpers; ++i) {
    try {
      pool.threads[i] = std::thread(helperLoop, i, searchGeneration);
    } catch (const std::exception &) {
      // No memory for its stack, or the system's limit on threads: the
      // count stays as it was, and the ones just started end again.
      endHelpersAbove(activeHelpers, i - 1);
      return false;
    }
  }
  activeHelpers = helpers;
  return true;
}

void startHelpers(bool shareIterations) {
  const bool withHelpers = activeHelpers > 0 && hardLimit >= helperMinTimeMs;
  splitWork = withHelpers;
  finishedDepth.store(0, std::memory_order_relaxed);
  iterationsTaken = 0;
  for (int i = 1; i <= activeHelpers; ++i) runningNodes[i].store(0, std::memory_order_relaxed);
  if (!withHelpers) return;
  mainDepth.store(1, std::memory_order_relaxed);
  shareHelperIterations = shareIterations;
  ++shareSearch;
  root.position = savePosition();
  copyKeyHistory(root.keys, keyHistory);
  std::memcpy(root.killers, killerMoves, sizeof root.killers);
  std::memcpy(root.history, historyCounts, sizeof root.history);
  root.bestMove = principalLine[0][0];
  helpersPending = true;
}

void wakeHelpers() {
  if (!helpersPending) return;
  helpersPending = false;
  helpersWoken = true;
  {
    std::lock_guard<std::mutex> lock(poolMutex);
    ++searchGeneration;
    helpersBusy = activeHelpers;
  }
  helpersWake.notify_all();
}

void publishMainDepth(int depth) {
  threadStop = false;
  if (activeHelpers) mainDepth.store(depth, std::memory_order_relaxed);
}

uint64_t helperNodes() {
  uint64_t nodes = 0;
  for (int i = 1; i <= activeHelpers; ++i) nodes += runningNodes[i].load(std::memory_order_relaxed);
  return nodes;
}

void helperPoll() {
  runningNodes[helperIndex].store(nodeCount + quiesceCount, std::memory_order_relaxed);
  if (helpersReleased.load(std::memory_order_relaxed)) threadStop = true;
}

void mainPoll() {
  if (finishedDepth.load(std::memory_order_relaxed) >= iterationDepth) threadStop = true;
}

int takeHelperIteration() {
  std::lock_guard<std::mutex> lock(finishedMutex);
  // A helper goes through the depths one by one from the main thread's, so
  // the main thread's is there; should it not be, the deepest one is.
  int depth = iterationDepth;
  while (finished[depth].search != shareSearch) ++depth;
  const FinishedIteration &slot = finished[depth];
  for (int d = iterationDepth; d < depth; ++d) iterationScore[d] = slot.score;
  iterationDepth = depth;
  ++iterationsTaken;
  principalLength[0] = slot.length;
  std::copy(slot.moves, slot.moves + slot.length, principalLine[0]);
  return slot.score;
}

int iterationsTakenFromHelpers() { return iterationsTaken; }

void releaseHelpers() {
  // Never woken: nothing was searched but by the main thread.
  helpersPending = false;
  if (!helpersWoken) return;
  helpersWoken = false;
  helpersReleased.store(true, std::memory_order_relaxed);
  helpersUncollected = true;
}

void collectHelpers() {
  if (!helpersUncollected) return;
  helpersUncollected = false;
  {
    std::unique_lock<std::mutex> lock(poolMutex);
    helpersDone.wait(lock, [] { return helpersBusy == 0; });
  }
  helpersReleased.store(false, std::memory_order_relaxed);
  for (int i = 1; i <= activeHelpers; ++i) {
    nodeCount += finalCounts[i].nodes;
    quiesceCount += finalCounts[i].quiesceNodes;
    evalCount += finalCounts[i].evals;
  }
}

void collectHelpers(SearchResult &result) {
  collectHelpers();
  result.nodes = nodeCount;
  result.quiesceNodes = quiesceCount;
  result.evals = evalCount;
}
