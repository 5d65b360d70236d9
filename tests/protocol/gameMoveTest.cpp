// Playing game moves: the search tables' upkeep, the draw tests and the
// moving down of a long game's history.
#include <string>

#include "search/search.h"
#include "tests/protocol/gameControlTestUtil.h"

namespace {

class GameMove : public GameControlTest {
 protected:
  static int play(const char *coordinates, std::string *out = nullptr) {
    Move m = requireLegalMove(coordinates);
    testing::internal::CaptureStdout();
    int code = playGameMove(m);
    std::string printed = testing::internal::GetCapturedStdout();
    if (out) *out = printed;
    return code;
  }
};

TEST_F(GameMove, KillersMoveUpOnePlyAndHistoryCountsAreCleared) {
  for (int i = 0; i < killerRows; ++i) killerMoves[i] = static_cast<Move>(1000 + i);
  for (int &count : historyCounts) count = 7;
  EXPECT_EQ(play("e2e4"), 0);
  const int last = killerRows - 1;
  for (int i = 0; i < last; ++i) ASSERT_EQ(killerMoves[i], static_cast<Move>(1001 + i)) << i;
  EXPECT_EQ(killerMoves[last], static_cast<Move>(1000 + last));
  for (int count : historyCounts) ASSERT_EQ(count, 0);
  EXPECT_EQ(keyHistory[1], fullKey(1));
  EXPECT_EQ(moveCounters, 1u);  // a pawn move: clock 0, history index 1
}

TEST_F(GameMove, CodesAndGameOver) {
  std::string out;
  for (const char *m : {"f2f3", "e7e5", "g2g4"}) EXPECT_EQ(play(m), 0);
  EXPECT_EQ(gameOver, 0);
  EXPECT_EQ(play("d8h4", &out), resultWhiteMated);
  // The front ends word the result (xboard) or say nothing of it (UCI).
  EXPECT_EQ(out, "");
  EXPECT_EQ(gameOver, 1);
  // The board keeps the final position; moveLists[0] holds White's (no) moves.
  EXPECT_EQ(moveCount[0], 0);
}

TEST_F(GameMove, DrawStatusLooksOnlyAsFarBackAsTheClock) {
  // Knights out and back: the start position's third occurrence.
  const char *moves[] = {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"};
  for (const char *m : moves) ASSERT_EQ(play(m), 0) << m;
  std::string out;
  EXPECT_EQ(play("f6g8", &out), resultRepetition);
  EXPECT_EQ(out, "");
  // The same position counted with a shorter memory: with count 3 it is no
  // draw yet.
  EXPECT_EQ(drawStatus(fullKey(0), 3), 0);

  // A clock larger than the history index reads nothing below entry 0.
  setUp("7k/8/8/8/8/8/8/KR6 w - - 60 1");
  EXPECT_EQ(play("b1b2"), 0);
  EXPECT_EQ(drawStatus(fullKey(1), 1), 0);
}

TEST_F(GameMove, MaterialIsOnlyJudgedRightAfterACaptureOrPawnMove) {
  // Bare kings with a clock of 4 or more are not looked at for material.
  setUp("7k/8/8/8/8/8/8/K7 w - - 10 1");
  EXPECT_EQ(drawStatus(fullKey(0), 2), 0);
  setUp("7k/8/8/8/8/8/8/K7 w - - 3 1");
  EXPECT_EQ(drawStatus(fullKey(0), 2), 3);
  setUp("6bk/8/8/8/8/8/8/KN6 w - - 0 1");
  EXPECT_EQ(drawStatus(fullKey(0), 2), 0);  // a knight and a bishop can still mate
  setUp("6bk/8/8/8/8/8/8/KB6 w - - 0 1");
  EXPECT_EQ(drawStatus(fullKey(0), 2), 3);  // both bishops on light squares
  setUp("7k/8/8/8/8/8/8/KB6 w - - 0 1");
  EXPECT_EQ(drawStatus(fullKey(0), 2), 3);
  setUp("6bk/8/8/8/8/8/8/KNN5 w - - 0 1");
  EXPECT_EQ(drawStatus(fullKey(0), 2), 0);
  setUp("7k/8/8/8/8/8/8/KR6 w - - 0 1");
  EXPECT_EQ(drawStatus(fullKey(0), 2), 0);
  setUp("7k/8/8/8/8/8/8/KR6 w - - 100 1");
  EXPECT_EQ(drawStatus(fullKey(0), 2), 2);
}

TEST_F(GameMove, LongGameHistoryMovesDownKeepingEveryKeysDistance) {
  // A game at history index 1920, clock 37, with every key of its history
  // marked by its index.
  setUp("7k/8/8/8/8/8/8/KR6 w - - 0 1");
  for (uint32_t i = 0; i < keyHistorySize; ++i) keyHistory[i] = 0x1000000 + i;
  moveCounters = 37u << 11 | 1920;
  historyOffset = 0;
  int movesBefore = fullMovesDone();
  EXPECT_EQ(play("b1b2"), 0);
  EXPECT_EQ(moveCounters, 38u << 11 | 897);  // the clock untouched, the index down by 1024
  EXPECT_EQ(historyOffset, 1024u);
  EXPECT_EQ(fullMovesDone(), movesBefore);  // White's move: the full-move count stands
  for (uint32_t i = 0; i < 897; ++i) ASSERT_EQ(keyHistory[i], 0x1000000 + i + 1024) << i;
  EXPECT_EQ(keyHistory[897], fullKey(1));
  EXPECT_EQ(sideToMove, 1);
  EXPECT_EQ(play("h8g8"), 0);
  EXPECT_EQ(fullMovesDone(), movesBefore + 1);
  EXPECT_EQ(moveCounters & historyIndexMask, 898u);
}

}  // namespace
