#include <gtest/gtest.h>

#include "search/search.h"

namespace {

// The average score, over many draws, of the line each level plays.
double averageChosen(const int *scores, int count, int level) {
  constexpr int draws = 4000;
  long total = 0;
  for (int i = 0; i < draws; ++i) total += scores[chooseSkillLine(scores, count, level)];
  return double(total) / draws;
}

TEST(SkillLevel, FullStrengthPlaysTheBestLine) {
  const int scores[] = {30, 29, 28, 27};
  for (int i = 0; i < 200; ++i) EXPECT_EQ(chooseSkillLine(scores, 4, maxSkillLevel), 0);
  EXPECT_EQ(chooseSkillLine(scores, 1, 0), 0);
  EXPECT_EQ(skillDepth(maxSkillLevel), maxDepthLimit);
  EXPECT_EQ(skillDepth(0), 1);
}

// Lower levels give away more, step by step, and the weakest still plays
// each of the lines now and then.
TEST(SkillLevel, WeakeningGrowsAsTheLevelFalls) {
  const int scores[] = {60, 20, -30, -90};
  double previous = -1000;
  for (int level : {0, 4, 8, 12, 16, 19}) {
    const double average = averageChosen(scores, 4, level);
    // Near the top the margin no longer reaches a line 40 behind.
    if (level <= 12) {
      EXPECT_GT(average, previous) << level;
    }
    EXPECT_GE(average, previous) << level;
    previous = average;
  }
  EXPECT_EQ(previous, 60);
  int chosen[4] = {};
  for (int i = 0; i < 2000; ++i) ++chosen[chooseSkillLine(scores, 4, 0)];
  for (int k = 0; k < 4; ++k) EXPECT_GT(chosen[k], 100) << k;
}

// No margin reaches across a mate: a mate is always played, a line that is
// mated never, at every level.
TEST(SkillLevel, MatesStayWhereTheyAre) {
  const int mating[] = {mateValue - 3, 200, 150, 100};
  const int mated[] = {10, 0, -10, 5 - mateValue};
  for (int level = 0; level < maxSkillLevel; ++level) {
    for (int i = 0; i < 200; ++i) {
      EXPECT_EQ(chooseSkillLine(mating, 4, level), 0) << level;
      EXPECT_NE(chooseSkillLine(mated, 4, level), 3) << level;
    }
  }
}

}  // namespace
