#include "search/search.h"

namespace {

// The profile at a few ratings; a rating between two rows takes the
// straight line between them. Set by games: see the README's table of
// ratings and bench/eloCalibration.sh.
struct EloRow {
  int elo;
  EloProfile profile;
};
constexpr EloRow eloRows[] = {
    // A beginner loses by blunders, not by doubt between good moves: at 600
    // most captures on the board go unseen, on both sides, so pieces hang
    // for several moves; a careless move is as common as at 800, and the
    // noise is small.
    {600, {3, maxLines, 10, 100, 700, 400}},
    {800, {3, maxLines, 55, 100, 200, 300}},
    {1000, {3, maxLines, 42, 60, 120, 180}},
    {1200, {3, maxLines, 22, 18, 35, 60}},
    {1350, {3, maxLines, 16, 10, 20, 50}},
    {1500, {3, maxLines, 6, 1, 3, 20}},
    {1800, {6, 6, 6, 0, 0, 0}},
    {maxElo, {maxDepthLimit, skillLines, 3, 0, 0, 0}},
};

int between(int low, int high, int elo, int lowElo, int highElo) {
  return low + ((high - low) * (elo - lowElo) + (highElo - lowElo) / 2) / (highElo - lowElo);
}

constexpr int carelessNoise = 10;

bool drawn(int perMille) { return perMille > 0 && static_cast<int>(weakeningRandom() % 1000) < perMille; }

// Near-normal, with mean 0 and the spread asked for: the sum of four even
// draws, so that a large error is rarer than a small one.
int noiseDraw(int spread) {
  int64_t sum = 0;
  for (int i = 0; i < 4; ++i) sum += static_cast<int64_t>(weakeningRandom() % 1024) - 512;
  // Four even draws on [-512, 512) have a spread of about 591.
  return static_cast<int>(sum * spread / 591);
}

}  // namespace

EloProfile eloProfile(int elo) {
  if (elo <= eloRows[0].elo) return eloRows[0].profile;
  for (size_t i = 1; i < sizeof eloRows / sizeof eloRows[0]; ++i) {
    const EloRow &low = eloRows[i - 1], &high = eloRows[i];
    if (elo > high.elo) continue;
    const EloProfile &a = low.profile, &b = high.profile;
    auto at = [&](int x, int y) { return between(x, y, elo, low.elo, high.elo); };
    // The lines stay all of them until the row that narrows them.
    return {at(a.depth, b.depth),
            elo == high.elo ? b.lines : a.lines,
            at(a.noise, b.noise),
            at(a.carelessPerMille, b.carelessPerMille),
            at(a.missCapturePerMille, b.missCapturePerMille),
            at(a.missMatePerMille, b.missMatePerMille)};
  }
  return eloRows[sizeof eloRows / sizeof eloRows[0] - 1].profile;
}

int chooseRatedLine(const RatedCandidate *candidates, int count, int elo) {
  if (count <= 1) return 0;
  const EloProfile profile = eloProfile(elo);
  // A mate is played once it is seen, careless or not; one that is
  // overlooked is not considered at all.
  const int best = candidates[0].score;
  bool mateMissed = false;
  if (best > 0 && isMateScore(best)) {
    if ((elo >= mateInOneSeenElo && best == mateValue - 1) || !drawn(profile.missMatePerMille)) return 0;
    mateMissed = true;
  }

  const bool careless = drawn(profile.carelessPerMille);
  int chosen = -1, bestValue = 0;
  for (int i = 0; i < count; ++i) {
    const RatedCandidate &c = candidates[i];
    // What the player never thinks of; the best line is still played when
    // every line is passed over, by the fallback below.
    if (mateMissed && c.score > 0 && isMateScore(c.score)) continue;
    if (c.capture && drawn(profile.missCapturePerMille)) continue;
    // A careless player plays the move that looks best at a glance, the
    // natural one, with little doubt between them; it sees nothing of the
    // answer, so the move may leave a piece hanging.
    const int seen = careless ? c.glance : c.score;
    const int noise = careless ? carelessNoise : profile.noise;
    // A line that mates, or is mated, stays beyond any noise.
    const int value = isMateScore(seen) ? seen : seen + noiseDraw(noise);
    if (chosen < 0 || value > bestValue) chosen = i, bestValue = value;
  }
  return chosen < 0 ? 0 : chosen;
}

// About the share of the clock the time rules give a move, more or less at
// random as a person's is, and never beyond half of the hard limit; a
// forced move is played at once.
uint64_t humanPaceMs(uint64_t soft, uint64_t hard, int legalMoves) {
  if (legalMoves <= 1) return 0;
  const uint64_t wanted = soft * (40 + weakeningRandom() % 80) / 100;
  return wanted < hard / 2 ? wanted : hard / 2;
}
