#include "protocol/game/inputLines.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

namespace {

// Whole lines wait in a ring of records, each a header and the line's bytes,
// so that the reader can run ahead of the engine by many lines; a reader
// that finds the ring full waits for the engine to take some.
struct RecordHeader {
  uint32_t length;
  uint8_t tooLong, hadLineEnd;
};
constexpr size_t ringSize = size_t{1} << 22;
static_assert(ringSize >= 2 * (sizeof(RecordHeader) + inputLineLimit), "the longest record must fit");
char ring[ringSize];
uint64_t ringHead = 0, ringTail = 0;  // bytes ever written and ever taken

// Never destroyed: at the program's end the reader thread may still be
// waiting in them.
struct Signals {
  std::mutex lock;
  std::condition_variable lineCame, roomMade;
};
alignas(Signals) unsigned char signalStorage[sizeof(Signals)];
Signals &signals = *new (signalStorage) Signals;

// Read without the lock by the search's poll.
std::atomic<uint32_t> linesWaiting{0};
std::atomic<bool> ended{false};

// The line being split off, on the feeding side; one byte beyond the limit
// leaves room for the carriage return of a line that just fits.
char partial[inputLineLimit + 2];
size_t partialLength = 0;
bool partialTooLong = false;

char taken[inputLineLimit + 1];  // the line handed out
InputLine lastTaken = {taken, 0, false, false};
bool retake = false;

InputSource source = standardInputSource;
bool started = false;
std::thread reader;
std::atomic<bool> readerAtEnd{false};
InputPump pump = nullptr;

void copyIn(uint64_t at, const void *bytes, size_t length) {
  const size_t offset = at % ringSize, first = length < ringSize - offset ? length : ringSize - offset;
  std::memcpy(ring + offset, bytes, first);
  std::memcpy(ring, static_cast<const char *>(bytes) + first, length - first);
}

void copyOut(uint64_t at, void *bytes, size_t length) {
  const size_t offset = at % ringSize, first = length < ringSize - offset ? length : ringSize - offset;
  std::memcpy(bytes, ring + offset, first);
  std::memcpy(static_cast<char *>(bytes) + first, ring, length - first);
}

// Lines in the ring that the engine is not told of yet, on the feeding side.
// The lines of one read are handed on together: an interface that writes a
// change of position with the command before it (a take-back after "force")
// has the engine see both at once, not the first alone while the second is
// still being split off.
uint32_t unpublished = 0;

void publishLinesHeld() {
  if (!unpublished) return;
  linesWaiting.fetch_add(unpublished, std::memory_order_release);
  unpublished = 0;
  signals.lineCame.notify_one();
}

void publishLines() {
  std::lock_guard<std::mutex> hold(signals.lock);
  publishLinesHeld();
}

void pushLine(bool hadLineEnd) {
  size_t length = partialLength;
  if (length > 0 && partial[length - 1] == '\r') --length;
  bool tooLong = partialTooLong || length > inputLineLimit;
  if (length > inputLineLimit) length = inputLineLimit;
  const RecordHeader header = {static_cast<uint32_t>(length), tooLong, hadLineEnd};
  const size_t size = sizeof header + length;
  {
    std::unique_lock<std::mutex> hold(signals.lock);
    const auto roomFor = [&] { return ringSize - (ringHead - ringTail) >= size; };
    // A full ring empties only as the engine takes the lines it knows of.
    if (!roomFor()) publishLinesHeld();
    signals.roomMade.wait(hold, roomFor);
    copyIn(ringHead, &header, sizeof header);
    copyIn(ringHead + sizeof header, partial, length);
    ringHead += size;
    ++unpublished;
  }
  partialLength = 0;
  partialTooLong = false;
}

void readerThread(InputSource from) {
  static char chunk[1 << 16];
  for (;;) {
    const size_t got = from(chunk, sizeof chunk);
    if (got == 0) break;
    feedInput(chunk, got);
  }
  readerAtEnd.store(true, std::memory_order_release);
  endInput();
}

// A reader that has met the end of its input is about to return: the exit
// waits for it, so that its thread is gone before the program is (memcheck
// counts a live thread's own memory as possibly lost). One still waiting in
// a read, after quit, is left to the exit.
void finishReader() {
  if (!reader.joinable()) return;
  if (readerAtEnd.load(std::memory_order_acquire))
    reader.join();
  else
    reader.detach();
}

// Without its reader the engine could not hear a stop while it searches: one
// that cannot have the thread (no memory for its stack, or the system's
// limit on threads) says so and ends, rather than play deaf.
void startReader() {
  if (started) return;
  started = true;
  if (!source) return;
  try {
    reader = std::thread(readerThread, source);
  } catch (const std::exception &error) {
    std::fprintf(stderr, "kestrova: cannot start the thread that reads the input: %s\n", error.what());
    std::exit(1);
  }
  std::atexit(finishReader);
}

}  // namespace

void setInputSource(InputSource newSource) { source = newSource; }

void setInputPump(InputPump newPump) { pump = newPump; }

void feedInput(const char *bytes, size_t length) {
  while (length > 0) {
    const char *newline = static_cast<const char *>(std::memchr(bytes, '\n', length));
    const size_t part = newline ? static_cast<size_t>(newline - bytes) : length;
    const size_t room = sizeof partial - partialLength;
    const size_t kept = part < room ? part : room;
    std::memcpy(partial + partialLength, bytes, kept);
    partialLength += kept;
    if (kept < part) partialTooLong = true;
    if (!newline) break;
    pushLine(true);
    bytes += part + 1;
    length -= part + 1;
  }
  publishLines();
}

void endInput() {
  // The last line of the input may lack its newline.
  if (partialLength > 0 || partialTooLong) pushLine(false);
  {
    std::lock_guard<std::mutex> hold(signals.lock);
    publishLinesHeld();
    ended.store(true, std::memory_order_release);
  }
  signals.lineCame.notify_all();
}

bool takeInputLine(InputLine &line, bool wait) {
  if (retake) {
    retake = false;
    line = lastTaken;
    return true;
  }
  startReader();
  if (pump) {
    do pump(wait);
    while (wait && linesWaiting.load(std::memory_order_relaxed) == 0 &&
           !ended.load(std::memory_order_relaxed));
  }
  // The search's polls nearly always find nothing: they need not wait for the lock.
  if (!wait && linesWaiting.load(std::memory_order_acquire) == 0) return false;
  std::unique_lock<std::mutex> hold(signals.lock);
  if (wait) {
    signals.lineCame.wait(hold, [] {
      return linesWaiting.load(std::memory_order_relaxed) > 0 || ended.load(std::memory_order_relaxed);
    });
  }
  if (linesWaiting.load(std::memory_order_relaxed) == 0) return false;
  RecordHeader header;
  copyOut(ringTail, &header, sizeof header);
  copyOut(ringTail + sizeof header, taken, header.length);
  taken[header.length] = 0;
  ringTail += sizeof header + header.length;
  linesWaiting.fetch_sub(1, std::memory_order_relaxed);
  hold.unlock();
  signals.roomMade.notify_one();
  line = lastTaken = {taken, header.length, header.tooLong != 0, header.hadLineEnd != 0};
  return true;
}

void putBackInputLine() { retake = true; }

int inputWaiting() {
  startReader();
  if (pump) pump(false);
  return retake || linesWaiting.load(std::memory_order_acquire) > 0 || ended.load(std::memory_order_acquire);
}

bool inputFinished() {
  startReader();
  return !retake && ended.load(std::memory_order_acquire) &&
         linesWaiting.load(std::memory_order_acquire) == 0;
}
