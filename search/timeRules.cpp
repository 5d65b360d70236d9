#include "search/search.h"
#include "search/tuning.h"

namespace {

template <typename T>
constexpr T shareOf(T ms, TimeShare share) {
  return ms * static_cast<T>(share.numerator) / static_cast<T>(share.denominator);
}

// A clock, an increment or a move time beyond the clock that never runs
// out is that clock: an interface may send any number that fits its words,
// and the sums below must not wrap.
int64_t boundedMs(int64_t ms) {
  return ms < -unlimitedClockMs ? -unlimitedClockMs : ms > unlimitedClockMs ? unlimitedClockMs : ms;
}

// The clock shared out over the moves to go plus the increment, and the
// hard limit a share of the clock. A clock reported below zero counts as
// empty instead of wrapping to an endless budget.
void setClockLimits(int64_t clockMs, int64_t movesToGo, int64_t incrementMs) {
  clockMs = clockMs < 0 ? 0 : boundedMs(clockMs);
  incrementMs = boundedMs(incrementMs);
  if (movesToGo < 1) movesToGo = 1;
  int64_t soft = clockMs / movesToGo + incrementMs;
  int64_t hard = shareOf(clockMs, incrementMs ? hardLimitShareWithIncrement : hardLimitShare);
  softLimit = soft < 0 ? 0 : static_cast<uint64_t>(soft);
  hardLimit = hard < 0 ? 0 : static_cast<uint64_t>(hard);
}

// A fixed time for the move is the hard limit; the soft limit is a multiple
// of it, so that only the hard limit ends the search.
void setMoveTime(int64_t ms) {
  hardLimit = ms < 0 ? 0 : static_cast<uint64_t>(boundedMs(ms));
  softLimit = moveTimeSoftFactor * hardLimit;
}

}  // namespace

void applyTimeRules(const SearchLimits &limits, bool pondering) {
  if (limits.infinite || pondering)
    setClockLimits(unlimitedClockMs, defaultMovesToGo, 0);
  else if (limits.moveTimeMs >= 0)
    setMoveTime(limits.moveTimeMs);
  else
    setClockLimits(limits.clockMs, limits.movesToGo, limits.incrementMs);
}

bool timeIsUp(uint64_t elapsedMs) {
  return elapsedMs > hardLimit || (elapsedMs > softLimit && !scoreDropped);
}

bool iterationMayStart(uint64_t elapsedMs) { return elapsedMs <= shareOf(softLimit, iterationStartShare); }
