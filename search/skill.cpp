#include <cmath>

#include "search/search.h"

namespace {

// The draws of every weakened choice, the ratings' (search/strength.cpp)
// as well as the skill levels'.
uint64_t randomState = 0;

}  // namespace

// xorshift64*: the draw of a weakened move varies from game to game.
uint64_t weakeningRandom() {
  if (!randomState) randomState = nowMillis() * 0x9e3779b97f4a7c15ull | 1;
  randomState ^= randomState >> 12;
  randomState ^= randomState << 25;
  randomState ^= randomState >> 27;
  return randomState * 0x2545f4914f6cdd1dull;
}

void seedWeakening(uint64_t seed) { randomState = seed | 1; }

int skillDepth(int level) { return level >= maxSkillLevel ? maxDepthLimit : 1 + level; }

// Each line's score is raised by a share of what it lacks of the best one
// and by a random amount, both growing as the level falls: at the top level
// the best line nearly always stays best, at level 0 the choice among the
// lines is nearly at random. A mate, or a line that is mated, stays where it
// is, as its distance to the others is far beyond any margin.
int chooseSkillLine(const int *scores, int count, int level) {
  if (count <= 1 || level >= maxSkillLevel) return 0;
  // Falls faster than the level rises (with the power 1.5 of the share of
  // levels below the top): measured against full strength, a straight line
  // left the lower levels too close together, a square the top ones.
  const double below = double(maxSkillLevel - level) / maxSkillLevel;
  const int weakness = static_cast<int>(120 * below * std::sqrt(below) + 0.5);
  const int top = scores[0];
  int chosen = 0, bestValue = 0;
  for (int i = 0; i < count; ++i) {
    const int value = scores[i] + (top - scores[i]) * weakness / 128 +
                      static_cast<int>(weakeningRandom() % uint64_t(weakness + 1));
    if (i == 0 || value > bestValue) chosen = i, bestValue = value;
  }
  return chosen;
}
