#include <cstdio>
#include <cstring>
#include <thread>

#include "protocol/game/game.h"

namespace {

// The whole text must be one number, blanks around it allowed.
bool readNumber(const char *text, int &value) {
  int number = 0;
  if (!readInt(text, number)) return false;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
  if (*text) return false;
  value = number;
  return true;
}

// The refused text as it was given, without its line end, and cut short.
int shownLength(const char *text) {
  const size_t length = std::strcspn(text, "\r\n");
  return static_cast<int>(length < 40 ? length : 40);
}

char refusal[192];

bool inBounds(int value, SpinBounds bounds) { return value >= bounds.min && value <= bounds.max; }

// A whole number within the option's bounds goes into the setting; anything
// else is refused in words that name the setting and keep its value.
const char *applyInRange(const char *text, const char *option, int &setting, const char *what,
                         const char *unit = "") {
  const SpinBounds bounds = spinBounds(option);
  int value = 0;
  if (readNumber(text, value) && inBounds(value, bounds)) {
    setting = value;
    return nullptr;
  }
  std::snprintf(refusal, sizeof refusal, "Bad %s \"%.*s\": %d to %d%s (%d kept)", what, shownLength(text),
                text, bounds.min, bounds.max, unit, setting);
  return refusal;
}

// A count in range that the system cannot give threads for (each needs the
// memory of its stack) is refused as a hash size is, and the threads there
// are search on.
const char *refuseThreads(const char *what, const char *text, int count) {
  std::snprintf(refusal, sizeof refusal, "%s \"%.*s\" refused: no memory for %d threads (%d kept)", what,
                shownLength(text), text, count, searchThreads());
  return refusal;
}

}  // namespace

const char *applyThreads(const char *text) {
  const SpinBounds bounds = spinBounds("Threads");
  int count = 0;
  if (readNumber(text, count) && inBounds(count, bounds))
    return setSearchThreads(count) ? nullptr : refuseThreads("Thread count", text, count);
  std::snprintf(refusal, sizeof refusal, "Bad thread count \"%.*s\": %d to %d (%d kept)", shownLength(text),
                text, bounds.min, bounds.max, searchThreads());
  return refusal;
}

// xboard's cores is the most the engine may use, so it takes no more threads
// than the machine runs at once, nor than the thread count's bound: a count
// above them is no fault.
const char *applyCores(const char *text) {
  const SpinBounds bounds = spinBounds("Threads");
  int count = 0;
  if (readNumber(text, count) && count >= bounds.min) {
    const int machine = static_cast<int>(std::thread::hardware_concurrency());
    if (machine > 0 && count > machine) count = machine;
    if (count > bounds.max) count = bounds.max;
    return setSearchThreads(count) ? nullptr : refuseThreads("Core count", text, count);
  }
  std::snprintf(refusal, sizeof refusal, "Bad core count \"%.*s\": %d or more (%d kept)", shownLength(text),
                text, bounds.min, searchThreads());
  return refusal;
}

// Which sizes are had is the hash tables' rule (setHashMb): none below the
// bound, the largest allowed one up to it for any above; the bounds shown
// are the option's.
const char *applyHash(const char *text, bool *refused) {
  const SpinBounds bounds = spinBounds("Hash");
  int mb = 0;
  const int taken = readNumber(text, mb) ? setHashMb(mb) : 0;
  if (refused) *refused = taken <= 0;
  if (taken > 0 && taken == mb) return nullptr;
  if (taken > 0) {
    std::snprintf(refusal, sizeof refusal,
                  "Hash size \"%.*s\" rounded down to %d MB: the sizes are 2^n and 3*2^n MB, up to %d MB",
                  shownLength(text), text, taken, bounds.max);
  } else if (taken == hashNoMemory) {
    std::snprintf(refusal, sizeof refusal, "Hash size \"%.*s\" refused: no memory for %d MB (%d kept)",
                  shownLength(text), text, allowedHashMb(mb), hashMb());
  } else {
    std::snprintf(refusal, sizeof refusal, "Bad hash size \"%.*s\": %d to %d MB (%d kept)", shownLength(text),
                  text, bounds.min, bounds.max, hashMb());
  }
  return refusal;
}

const char *applyHash(const char *text) { return applyHash(text, nullptr); }

const char *applyLines(const char *text) { return applyInRange(text, "MultiPV", linesSetting, "line count"); }

const char *applySkill(const char *text) {
  return applyInRange(text, "Skill Level", skillSetting, "skill level");
}

const char *applyElo(const char *text) { return applyInRange(text, "UCI_Elo", eloSetting, "rating"); }

const char *applyOverhead(const char *text) {
  const char *reason = applyInRange(text, "Move Overhead", moveOverheadMs, "move overhead", " ms");
  if (!reason) overheadGiven = true;
  return reason;
}

// The overhead comes off the clock first; what is left never falls below a
// budget in which a first iteration still ends.
int64_t clockAfterOverhead(int64_t clockMs) {
  if (moveOverheadMs <= 0) return clockMs;
  const int64_t floor = clockMs < minimumClockMs ? clockMs : minimumClockMs;
  const int64_t left = clockMs - moveOverheadMs;
  return left > floor ? left : floor;
}
