#include <chrono>
#include <cstring>

#include "search/search.h"

constinit thread_local Move principalLine[maxPly][maxPly];
constinit thread_local int principalLength[maxPly];
constinit thread_local Move killerMoves[killerRows];
constinit thread_local int historyCounts[historySize];
constinit thread_local uint64_t nodeCount;
constinit thread_local uint64_t quiesceCount;

std::atomic<int> stopFlag{0};
uint64_t softLimit;
uint64_t hardLimit;
uint64_t thinkStart;
uint64_t nodeLimit;
int iterationLimit;
constinit thread_local int scoreDropped;
constinit thread_local int iterationDepth;
constinit thread_local int iterationScore[maxPly];
constinit thread_local int selectiveDepth;
constinit thread_local int rootMovesStarted;

SearchHooks searchHooks = {nullptr, nullptr, nullptr};

int clampDepth(int depth) {
  return depth < minDepthLimit ? minDepthLimit : depth > maxDepthLimit ? maxDepthLimit : depth;
}

uint64_t nowMillis() {
  auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

void advanceSearchRoot(int plies) {
  if (plies < 1) return;
  // Each ply moves every killer one row towards the root and keeps the last
  // row as it was; plies at once read from rows plies further on.
  constexpr int lastRow = killerRows - 1;
  for (int row = 0; row < lastRow; ++row)
    killerMoves[row] = killerMoves[row + plies < lastRow ? row + plies : lastRow];
  std::memset(historyCounts, 0, sizeof historyCounts);
}

void forgetSearches() {
  clearHashTables();
  std::memset(killerMoves, 0, sizeof killerMoves);
  std::memset(historyCounts, 0, sizeof historyCounts);
  principalLine[0][0] = 0;
}
