#include "search/search.h"

bool splitWork = false;

namespace {

// Four ways to a bucket, so that two marks rarely evict each other; the
// threads mark at most a move per node of their current lines, a few
// thousand at once even at the largest thread count, against 16,384 slots.
constexpr int progressBuckets = 4096;
constexpr int progressWays = 4;
struct alignas(32) ProgressBucket {
  std::atomic<uint64_t> ways[progressWays];
};
ProgressBucket inProgress[progressBuckets];

inline ProgressBucket &bucketOf(uint64_t key) { return inProgress[key >> 52]; }

}  // namespace

bool moveInProgress(uint64_t key) {
  const ProgressBucket &bucket = bucketOf(key);
  for (const auto &way : bucket.ways)
    if (way.load(std::memory_order_relaxed) == key) return true;
  return false;
}

// A full bucket gives up its first mark: a move searched twice at once only
// costs work, never a result.
void beginMove(uint64_t key) {
  ProgressBucket &bucket = bucketOf(key);
  for (auto &way : bucket.ways) {
    uint64_t empty = 0;
    if (way.compare_exchange_strong(empty, key, std::memory_order_relaxed)) return;
  }
  bucket.ways[0].store(key, std::memory_order_relaxed);
}

void endMove(uint64_t key) {
  ProgressBucket &bucket = bucketOf(key);
  for (auto &way : bucket.ways) {
    uint64_t mine = key;
    way.compare_exchange_strong(mine, 0, std::memory_order_relaxed);
  }
}

int movesMarkedInProgress() {
  int marked = 0;
  for (const ProgressBucket &bucket : inProgress)
    for (const auto &way : bucket.ways) marked += way.load(std::memory_order_relaxed) != 0;
  return marked;
}
