#include <gtest/gtest.h>

#include "search/search.h"

namespace {

constexpr int draws = 4000;

// How often, per mille over many draws, a player of that rating plays line k.
int perMilleChosen(const RatedCandidate *candidates, int count, int elo, int k) {
  int chosen = 0;
  for (int i = 0; i < draws; ++i) chosen += chooseRatedLine(candidates, count, elo) == k;
  return chosen * 1000 / draws;
}

// A stronger rating never searches shallower, nor errs more often or more
// widely, than a weaker one; only below 800, where a beginner's errors are
// blunders rather than doubt between good moves, may the noise narrow.
TEST(RatedStrength, ProfileStrengthensWithTheRating) {
  EloProfile previous = eloProfile(minElo);
  EXPECT_GE(previous.depth, 1);
  for (int elo = minElo + 50; elo <= maxElo; elo += 50) {
    const EloProfile p = eloProfile(elo);
    EXPECT_GE(p.depth, previous.depth) << elo;
    if (elo > 800) {
      EXPECT_LE(p.noise, previous.noise) << elo;
    }
    EXPECT_LE(p.carelessPerMille, previous.carelessPerMille) << elo;
    EXPECT_LE(p.missCapturePerMille, previous.missCapturePerMille) << elo;
    EXPECT_LE(p.missMatePerMille, previous.missMatePerMille) << elo;
    EXPECT_GE(p.lines, skillLines) << elo;
    previous = p;
  }
  // Ratings outside the range take its ends.
  EXPECT_EQ(eloProfile(100).depth, eloProfile(minElo).depth);
  EXPECT_EQ(eloProfile(9999).depth, eloProfile(maxElo).depth);
}

// The mistakes people make, each more often the lower the rating, and none
// at the top: a careless move that leaves the queen hanging (it looks good
// once played), a winning capture overlooked, a mate in two overlooked.
TEST(RatedStrength, HumanMistakesFadeAsTheRatingRises) {
  seedWeakening(12345);
  const RatedCandidate hangsQueen[] = {{20, 10, false}, {10, 5, false}, {-870, 60, false}};
  const RatedCandidate winsKnight[] = {{300, 300, true}, {15, 10, false}, {0, 0, false}};
  const RatedCandidate mateInTwo[] = {{mateValue - 3, 0, false}, {40, 20, false}, {0, 0, false}};
  struct Case {
    const char *what;
    const RatedCandidate *candidates;
    int mistake;  // the line the mistake plays, or -1: any line but the best
  };
  const Case cases[] = {{"hangs the queen", hangsQueen, 2},
                        {"misses a capture", winsKnight, -1},
                        {"misses a mate", mateInTwo, -1}};
  for (const Case &c : cases) {
    auto mistakes = [&](int elo) {
      if (c.mistake >= 0) return perMilleChosen(c.candidates, 3, elo, c.mistake);
      return 1000 - perMilleChosen(c.candidates, 3, elo, 0);
    };
    const int at600 = mistakes(600), at1000 = mistakes(1000), at1400 = mistakes(1400);
    EXPECT_GT(at600, 60) << c.what;
    EXPECT_GT(at600, at1000) << c.what;
    EXPECT_GT(at1000, at1400) << c.what;
    EXPECT_EQ(mistakes(maxElo), 0) << c.what;
  }
}

// A mate in one is found every time from mateInOneSeenElo up, careless or
// not; below, it is missed now and then but not most of the time.
TEST(RatedStrength, MateInOneFromTwelveHundredUp) {
  seedWeakening(777);
  const RatedCandidate mateInOne[] = {{mateValue - 1, 0, true}, {500, 900, true}, {30, 40, false}};
  for (int elo : {mateInOneSeenElo, 1500, 2000, maxElo})
    EXPECT_EQ(perMilleChosen(mateInOne, 3, elo, 0), 1000) << elo;
  const int at600 = perMilleChosen(mateInOne, 3, 600, 0);
  EXPECT_LT(at600, 1000);
  EXPECT_GT(at600, 400);
}

// A rated player takes part of the clock, and never so much of it that the
// move comes late; a forced move waits nothing.
TEST(RatedStrength, HumanPaceStaysWithinTheLimits) {
  seedWeakening(99);
  uint64_t least = ~0ull, most = 0;
  for (int i = 0; i < 500; ++i) {
    const uint64_t pace = humanPaceMs(1000, 6000, 20);
    least = std::min(least, pace);
    most = std::max(most, pace);
  }
  EXPECT_GE(least, 400u);
  EXPECT_LE(most, 1200u);
  EXPECT_GT(most, least);
  for (int i = 0; i < 200; ++i) EXPECT_LE(humanPaceMs(5000, 2000, 20), 1000u);
  EXPECT_EQ(humanPaceMs(1000, 6000, 1), 0u);
}

}  // namespace
