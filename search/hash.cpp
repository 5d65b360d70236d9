#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "search/search.h"

namespace {

// Static storage: both tables read as zero at load, and a zero entry is an
// empty slot (a lower bound of -32768, or no move), so nothing clears them.
uint64_t defaultValueEntries[valueHashSize];
uint64_t defaultMoveEntries[moveHashSize];

static_assert(sizeof(defaultValueEntries) == 16u << 20);
static_assert(sizeof(defaultMoveEntries) == 32u << 20);
static_assert(sizeof(defaultValueEntries) + sizeof(defaultMoveEntries) == uint64_t{defaultHashMb} << 20);

// Nearly every probe of a deep search misses the caches, and with small
// pages it misses the translation buffers too: the default tables are
// 12,288 pages. The kernel is asked for huge pages for every table, the
// static ones when the program loads. The advice only marks the range; no
// page is touched, so a table stays out of memory until the search writes
// it. Only the whole huge pages inside a table can be advised: all but its
// ends.
constexpr uintptr_t hugePageBytes = uintptr_t{1} << 21;

void adviseHugePages(uint64_t *entries, uint64_t slots) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(entries);
  const uintptr_t begin = (start + hugePageBytes - 1) & ~(hugePageBytes - 1);
  const uintptr_t end = (start + slots * sizeof(uint64_t)) & ~(hugePageBytes - 1);
#ifdef MADV_HUGEPAGE
  if (end > begin) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)begin, (void)end;
#endif
}

const bool defaultTablesAdvised = [] {
  adviseHugePages(defaultValueEntries, valueHashSize);
  adviseHugePages(defaultMoveEntries, moveHashSize);
  return true;
}();

constexpr uint64_t upperBoundBit = 0x10000;
constexpr int valueBias = 32768;

static_assert(valueHashSize - 1 == 0x1fffff && moveHashSize - 1 == 0x3fffff);
static_assert((moveBitsMask & ~(moveHashSize - 1)) == 0, "a move must fit beside the key check");

// One whole word, whatever another thread does to it at the same time. The
// C++ library of the web build has no atomic_ref; the compiler's own atomic
// access is the same relaxed load and store.
inline uint64_t loadWord(uint64_t &word) {
#ifdef __cpp_lib_atomic_ref
  return std::atomic_ref<uint64_t>(word).load(std::memory_order_relaxed);
#else
  return __atomic_load_n(&word, __ATOMIC_RELAXED);
#endif
}
inline void storeWord(uint64_t &word, uint64_t value) {
#ifdef __cpp_lib_atomic_ref
  std::atomic_ref<uint64_t>(word).store(value, std::memory_order_relaxed);
#else
  __atomic_store_n(&word, value, __ATOMIC_RELAXED);
#endif
}

inline uint64_t readEntry(const HashTable &table, uint64_t key) {
  return loadWord(table.entries[key & table.slotMask]);
}
inline void writeEntry(const HashTable &table, uint64_t key, uint64_t payload) {
  storeWord(table.entries[key & table.slotMask], (key & ~table.slotMask) | payload);
}

int currentMb = defaultHashMb;

// A new size needs new tables: the default goes back to the static storage,
// whose old entries are as valid as any other; a larger one is fresh zeroed
// memory, which the system hands out untouched. False (and nothing changed)
// when the memory cannot be had.
bool resizeTable(HashTable &table, uint64_t *defaultEntries, uint64_t defaultSlots, uint64_t slots) {
  if (table.slotMask + 1 == slots) return true;
  uint64_t *entries = defaultEntries;
  if (slots != defaultSlots) {
    entries = static_cast<uint64_t *>(std::calloc(slots, sizeof(uint64_t)));
    if (!entries) return false;
    adviseHugePages(entries, slots);
  }
  if (table.entries != defaultEntries) std::free(table.entries);
  table = {entries, slots - 1};
  return true;
}

}  // namespace

HashTable valueHash = {defaultValueEntries, valueHashSize - 1};
HashTable moveHash = {defaultMoveEntries, moveHashSize - 1};

// The flags key always comes from the White region; the side to move enters
// through the depth key, so one position has a separate entry per side and
// remaining depth.
uint64_t valueKey(int side, int depth) {
  return positionKey ^ zobristTable[1024 + stateFlags] ^ zobristTable[2048 + 2 * depth + side];
}

ValueProbe probeValue(uint64_t key, int alpha, int beta) {
  const uint64_t entry = readEntry(valueHash, key);
  if ((entry ^ key) & ~valueHash.slotMask) return probeNone;
  const int value = static_cast<int>(entry & 0xffff) - valueBias;
  if (entry & upperBoundBit) return value <= alpha ? probeReturnAlpha : probeNoNull;
  return value >= beta ? probeReturnBeta : probeNone;
}

void storeLowerBound(uint64_t key, int value) {
  writeEntry(valueHash, key, static_cast<uint64_t>(value + valueBias));
}

void storeUpperBound(uint64_t key, int value) {
  writeEntry(valueHash, key, upperBoundBit | static_cast<uint64_t>(value + valueBias));
}

Move probeMove(uint64_t key) {
  const uint64_t entry = readEntry(moveHash, key);
  if ((entry ^ key) & ~moveHash.slotMask) return 0;
  return static_cast<Move>(entry & moveBitsMask);
}

void storeMove(uint64_t key, Move move) { writeEntry(moveHash, key, move); }

int hashMbLimit() {
  static const int limit = [] {
#ifdef _WIN32
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    const uint64_t halfMemoryMb = GlobalMemoryStatusEx(&status) ? uint64_t(status.ullTotalPhys) >> 21 : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    const uint64_t halfMemoryMb =
        pages > 0 && pageSize > 0 ? (uint64_t(pages) * uint64_t(pageSize)) >> 21 : 0;
#endif
    int mb = defaultHashMb;
    while (mb <= INT_MAX / 2 && uint64_t(mb) * 2 <= halfMemoryMb) mb *= 2;
    return mb;
  }();
  return limit;
}

int hashMb() { return currentMb; }

int allowedHashMb(int requestedMb) {
  if (requestedMb < defaultHashMb) return 0;
  int mb = defaultHashMb;
  while (mb < hashMbLimit() && mb <= requestedMb / 2) mb *= 2;
  return mb;
}

int setHashMb(int requestedMb) {
  const int mb = allowedHashMb(requestedMb);
  if (!mb) return 0;
  const uint64_t factor = uint64_t(mb / defaultHashMb);
  // The value table first: if the move table cannot grow with it, it goes
  // back, so the two always keep their one-to-two proportion.
  if (!resizeTable(valueHash, defaultValueEntries, valueHashSize, valueHashSize * factor)) return 0;
  if (!resizeTable(moveHash, defaultMoveEntries, moveHashSize, moveHashSize * factor)) {
    resizeTable(valueHash, defaultValueEntries, valueHashSize, (moveHash.slotMask + 1) / 2);
    return 0;
  }
  currentMb = mb;
  return mb;
}

void clearHashTables() {
  std::memset(valueHash.entries, 0, (valueHash.slotMask + 1) * sizeof(uint64_t));
  std::memset(moveHash.entries, 0, (moveHash.slotMask + 1) * sizeof(uint64_t));
}

int moveHashPerMille() {
  // The first thousand slots stand for the table: keys spread evenly over it.
  int used = 0;
  for (uint64_t slot = 0; slot < 1000; ++slot) used += loadWord(moveHash.entries[slot]) != 0;
  return used;
}
