// The order in which the searches try their moves: the full-width search
// asks a MovePicker for its next move, quiescence selects its captures by
// victim.
#pragma once

#include <algorithm>
#include <bit>
#if defined(__AVX2__)
#include <immintrin.h>
#endif

#include "search/search.h"

// Ordering keys. A capture's key is its victim's (captureOrder, by the
// captured piece's code), the killer's is killerKey just below, and a quiet
// move's is the history count of its squares, which stays far below both.
constexpr int killerKey = 9900000;
// By victim, above the killer's key.
inline constexpr int captureOrder[8] = {0, 9900001, 9900002, 0, 9900001, 9900002, 9900003, 9900004};

// Bumped at every change of the history counts in this thread's search: a
// node whose children changed none of them (a node above the horizon's
// quiescence, mostly) can choose its next move from the keys it computed
// last time instead of reading the counts again. The killer of a ply only
// changes when its node returns.
extern constinit thread_local uint64_t historyChanges;
// The selection keys of the moves still to be tried, kept beside moveLists
// and padded past them (firstBestKey).
extern constinit thread_local int moveKeys[maxPly][maxMoves];
// The moves a node put off while another thread searched them.
extern constinit thread_local Move deferredMoves[maxPly][maxMoves];

// The first of the highest keys in keys[from, count), which must not be
// empty: the selection's passes over the keys are most of the picker's
// work. With AVX2 it takes keyBlock keys at a time, the highest first and
// then the first block that holds it; a row of moveKeys holds keyBlock keys
// of -1 past its moves (below every real key) for the last block's sake.
constexpr int keyBlock = 8;
static_assert(maxMoves >= 218 + keyBlock, "the most legal moves of a position, and the padding");
inline int firstBestKey(const int *keys, int from, int count) {
#if defined(__AVX2__)
  const auto load = [keys](int j) { return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(keys + j)); };
  __m256i best = load(from);
  for (int j = from + keyBlock; j < count; j += keyBlock) best = _mm256_max_epi32(best, load(j));
  best = _mm256_max_epi32(best, _mm256_permute2x128_si256(best, best, 1));
  best = _mm256_max_epi32(best, _mm256_shuffle_epi32(best, 0x4e));
  best = _mm256_max_epi32(best, _mm256_shuffle_epi32(best, 0xb1));
  for (int j = from;; j += keyBlock) {
    const int equal = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(load(j), best)));
    if (equal) return j + std::countr_zero(static_cast<unsigned>(equal));
  }
#else
  int chosen = from, bestKey = -1;
  for (int j = from; j < count; ++j)
    if (keys[j] > bestKey) bestKey = keys[j], chosen = j;
  return chosen;
#endif
}

// Works out the keys of list[from, count) (the killer's, a capture's by its
// victim, else the history count of the move's squares; the higher where
// two apply) into keys, and returns the first of the highest. An AVX2 form
// that gathered the counts eight moves at a time measured slower than this
// loop.
inline int keyMoves(const Move *list, int *keys, int from, int count, Move killer) {
  int chosen = from, bestKey = -1;
  for (int j = from; j < count; ++j) {
    const Move move = list[j];
    int key = historyCounts[moveSquares(move)];
    if ((move & captureMask) && captureOrder[moveCaptured(move)] > key)
      key = captureOrder[moveCaptured(move)];
    if (move == killer && killerKey > key) key = killerKey;
    keys[j] = key;
    if (key > bestKey) bestKey = key, chosen = j;
  }
  return chosen;
}

// Quiescence's lazy selection: one pass per move taken, so a node that cuts
// off early never orders its whole list. Ties keep the generator's order.
inline Move selectCapture(Move *list, int i, int count) {
  int chosen = i;
  int bestKey = captureOrder[moveCaptured(list[i])];
  for (int j = i + 1; j < count; ++j) {
    int key = captureOrder[moveCaptured(list[j])];
    if (key > bestKey) bestKey = key, chosen = j;
  }
  Move move = list[chosen];
  list[chosen] = list[i];
  return move;
}

// A move that captures nothing: the killer and the history counts learn
// only from these (a promotion without a capture is one).
inline bool isQuiet(Move move) { return !(move & captureMask); }

// A quiet move refuted its node's opponent: it becomes the ply's killer and
// its squares' history count grows.
inline void rememberCutoff(int ply, Move move) {
  killerMoves[ply] = move;
  ++historyCounts[moveSquares(move)];
  ++historyChanges;
}

// The moves of one node of the full-width search, in stages: first the move
// it tries before generating any (the hash move, or the root's previous
// best), then every legal move by its key, captures by victim, the killer,
// the quiet moves by history, without the move it is told to skip (the
// hash move; the root skips none, so its previous best is searched again in
// its place in the list). Generation waits for the first call after the
// first move, so a cut-off by the hash move generates nothing.
class MovePicker {
 public:
  // With a node key to split by, a move that another thread is searching at
  // the node is put off until the other moves are done, unless it would be
  // the node's first: every thread searches that one at once.
  MovePicker(Bitboard checkers, int side, int ply, Move first, Move skipped, uint64_t splitKey = 0)
      : checkers_(checkers), side_(side), ply_(ply), first_(first), skipped_(skipped), splitKey_(splitKey) {}

  // The next move to try, 0 when none is left.
  Move next() {
    if (stage_ == stageDeferred)
      return deferredNext_ < deferredCount_ ? deferredMoves[ply_][deferredNext_++] : 0;
    if (stage_ != stageOrdered) {
      if (stage_ == stageFirst) {
        stage_ = stageGenerate;
        if (first_) return first_;
      }
      generateMoves(checkers_, side_, ply_);
      if (ply_ == 0 && rootMovesLimited) keepRootMoves();
      count_ = moveCount[ply_];
      std::fill_n(moveKeys[ply_] + count_, keyBlock, -1);
      singleReply_ = count_ == 1;
      stage_ = stageOrdered;
    }
    while (index_ < count_) {
      Move move = selectMove();
      ++index_;
      if (move == skipped_) continue;
      if (splitKey_ && (first_ || index_ > 1) && moveInProgress(moveProgressKey(splitKey_, move))) {
        deferredMoves[ply_][deferredCount_++] = move;
        continue;
      }
      return move;
    }
    if (deferredCount_ == 0) return 0;
    stage_ = stageDeferred;
    return deferredMoves[ply_][deferredNext_++];
  }

  // A guess at the move that next() gives after the one it gave last, for
  // asking the tables for its child ahead: the best key left as the keys
  // stand now (the counts may change before the next call), 0 before the
  // moves are generated, when none is left or when it is the skipped move.
  // The search is kept for the next selection, which takes it without a
  // pass of its own while the keys stay fresh.
  Move upcoming() {
    if (stage_ != stageOrdered || index_ >= count_) return 0;
    const int *keys = moveKeys[ply_];
    const int chosen = keys[index_] == keysBound_ ? index_ : firstBestKey(keys, index_, count_);
    aheadFor_ = index_;
    aheadIndex_ = chosen;
    const Move guess = moveLists[ply_][chosen];
    return guess == skipped_ ? 0 : guess;
  }

  // Once the moves are generated: the position has a single legal move.
  bool singleReply() const { return singleReply_; }
  // The move next() gave last is the one tried before any generation.
  bool givenFirst() const { return stage_ == stageGenerate; }
  // After next() returned 0: the position has no legal move.
  bool noLegalMove() const { return count_ == 0; }

 private:
  enum Stage { stageFirst, stageGenerate, stageOrdered, stageDeferred };

  // Lazy selection by key; the first of equal keys wins, so the generator's
  // order breaks ties. With fresh keys (the last pass's, when the counts and
  // the killer have not changed since) none is above keysBound, the best key
  // that pass found: a first move that has it is the one to take, without a
  // pass.
  Move selectMove() {
    Move *list = moveLists[ply_];
    int *keys = moveKeys[ply_];
    const int i = index_;
    const bool keysFresh = keysKept_ && keysStamp_ == historyChanges;
    int chosen = i, bestKey = -1;
    if (keysFresh && aheadFor_ == i) {
      chosen = aheadIndex_;
      bestKey = keys[chosen];
    } else if (keysFresh && keys[i] == keysBound_) {
      bestKey = keysBound_;
    } else if (keysFresh) {
      chosen = firstBestKey(keys, i, count_);
      bestKey = keys[chosen];
    } else {
      chosen = keyMoves(list, keys, i, count_, killerMoves[ply_]);
      bestKey = keys[chosen];
    }
    keysBound_ = bestKey;
    keysKept_ = true;
    keysStamp_ = historyChanges;
    Move move = list[chosen];
    list[chosen] = list[i];
    keys[chosen] = keys[i];
    return move;
  }

  Bitboard checkers_;
  int side_, ply_;
  Move first_, skipped_;
  uint64_t splitKey_;
  int deferredCount_ = 0, deferredNext_ = 0;
  Stage stage_ = stageFirst;
  bool singleReply_ = false;
  int count_ = 0, index_ = 0;
  bool keysKept_ = false;
  uint64_t keysStamp_ = 0;
  int keysBound_ = 0;
  int aheadFor_ = -1, aheadIndex_ = 0;  // what upcoming found for the selection at that index
};
