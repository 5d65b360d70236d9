#include "search/search.h"

constinit thread_local bool rootMovesLimited = false;

namespace {

constinit thread_local Move keptMoves[maxMoves];
constinit thread_local int keptCount;

}  // namespace

void limitRootMoves(const Move *moves, int count) {
  for (int i = 0; i < count; ++i) keptMoves[i] = moves[i];
  keptCount = count;
  rootMovesLimited = true;
}

void unlimitRootMoves() { rootMovesLimited = false; }

void keepRootMoves() {
  // The generator's order among the moves kept stays, so that the moves
  // are tried in the order they would be without the filter.
  int kept = 0;
  for (int i = 0; i < moveCount[0]; ++i) {
    const Move move = moveLists[0][i];
    for (int j = 0; j < keptCount; ++j) {
      if (keptMoves[j] == move) {
        moveLists[0][kept++] = move;
        break;
      }
    }
  }
  moveCount[0] = kept;
}
