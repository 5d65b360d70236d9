// Take-back against a fresh set-up of the shortened game: after "undo" or
// "remove" every position global, the key history up to the game's index,
// the book's live lines and the game-over state must be exactly what the
// same set-up followed by the remaining moves gives.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "book/book.h"
#include "tests/protocol/gameControlTestUtil.h"

namespace {

struct GameState {
  PositionSnapshot position;
  uint32_t offset;
  std::vector<uint64_t> keys;  // keyHistory[0 .. history index]
  std::vector<int> lineSides;
  int counts[2];
  int active;
  int over;

  static GameState take() {
    GameState s;
    s.position.take();
    s.offset = historyOffset;
    s.keys.assign(keyHistory, keyHistory + historyIndex() + 1);
    s.lineSides.assign(bookLineSide, bookLineSide + bookRows);
    s.counts[0] = bookCount[0];
    s.counts[1] = bookCount[1];
    s.active = bookActive;
    s.over = gameOver;
    return s;
  }
};

// Names the first field that differs, for a readable failure.
::testing::AssertionResult sameState(const GameState &a, const GameState &b) {
  if (!(a.position == b.position)) return ::testing::AssertionFailure() << "position globals differ";
  if (a.offset != b.offset)
    return ::testing::AssertionFailure() << "historyOffset " << a.offset << " " << b.offset;
  if (a.keys != b.keys) return ::testing::AssertionFailure() << "key history differs";
  if (a.lineSides != b.lineSides || a.counts[0] != b.counts[0] || a.counts[1] != b.counts[1])
    return ::testing::AssertionFailure() << "book lines differ";
  if (a.active != b.active)
    return ::testing::AssertionFailure() << "bookActive " << a.active << " " << b.active;
  if (a.over != b.over) return ::testing::AssertionFailure() << "gameOver " << a.over << " " << b.over;
  return ::testing::AssertionSuccess();
}

const char *const bookText =
    "[White \"Kestrova 5.2.3\"]\n[Black \"x\"]\n\n1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 *\n\n"
    "[White \"x\"]\n[Black \"Kestrova 5.2.3\"]\n\n1.e4 c5 2.Nf3 d6 *\n\n"
    "[White \"Kestrova 5.2.3\"]\n[Black \"x\"]\n\n1.d4 d5 2.c4 e6 *\n\n";

struct TakeBackCase {
  const char *name;
  const char *fen;  // null: "new" with the book above
  const char *moves;
  const char *command;  // "undo" or "remove"
  int takenBack;        // plies the command takes back
};

const TakeBackCase cases[] = {
    {"nothingToTakeBack", nullptr, "", "undo", 0},
    {"firstMove", nullptr, "e2e4", "undo", 1},
    {"onlyOnePlyForRemove", nullptr, "e2e4", "remove", 1},
    {"bookLinesComeBack", nullptr, "e2e4 e7e5 g1f3", "remove", 2},
    {"bookLinesAfterLeavingTheBook", nullptr, "e2e4 e7e5 h2h3", "undo", 1},
    {"castlingBothSides", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "e1g1 e8c8", "remove", 2},
    {"rookMoveLosesOneRight", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1", "h1g1", "undo", 1},
    {"enPassantCapture", nullptr, "e2e4 a7a6 e4e5 d7d5 e5d6", "undo", 1},
    {"enPassantRightComesBack", nullptr, "e2e4 a7a6 e4e5 d7d5 e5d6", "remove", 2},
    {"promotionWithCapture", "1r5k/P7/8/8/8/8/8/K7 w - - 0 1", "a7b8n", "undo", 1},
    {"captureThatResetTheClock", "4k3/8/8/3p4/8/8/8/3QK3 w - - 37 60", "d1d5 e8e7", "remove", 2},
    {"acrossARepetition", nullptr, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", "undo", 1},
    {"afterTheRepetitionDraw", nullptr, "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 b1c3", "remove", 2},
    {"afterMate", nullptr, "f2f3 e7e5 g2g4 d8h4", "undo", 1},
    {"afterStalemate", "7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", "f1f7", "undo", 1},
    {"stopsAtTheSetUp", "4k3/8/8/8/8/8/4P3/4K3 w - - 5 40", "e2e4", "remove", 1},
};

void PrintTo(const TakeBackCase &c, std::ostream *os) { *os << c.name; }

class TakeBack : public GameControlTest, public ::testing::WithParamInterface<TakeBackCase> {
 protected:
  static std::vector<std::string> split(const char *moves) {
    std::istringstream in(moves);
    std::vector<std::string> list;
    for (std::string m; in >> m;) list.push_back(m);
    return list;
  }
  static void setUpGame(const TakeBackCase &c) {
    if (c.fen) {
      resetGame();
      ASSERT_EQ(run(std::string("setboard ") + c.fen + "\n"), resultNone);
    } else {
      newGameWithBook(bookText);
    }
  }
  static void playAll(const std::vector<std::string> &moves) {
    for (const std::string &m : moves) ASSERT_NE(playText(m), 0u) << m;
  }
};

TEST_P(TakeBack, EqualsAFreshSetUpOfTheShortenedGame) {
  const TakeBackCase &c = GetParam();
  std::vector<std::string> moves = split(c.moves);
  ASSERT_GE(moves.size(), static_cast<size_t>(c.takenBack));
  std::vector<std::string> kept(moves.begin(), moves.end() - c.takenBack);

  setUpGame(c);
  playAll(kept);
  GameState fresh = GameState::take();

  setUpGame(c);
  playAll(moves);
  EXPECT_EQ(gameRecordLength, static_cast<int>(moves.size()));
  testing::internal::CaptureStdout();
  EXPECT_EQ(run(std::string(c.command) + "\n"), resultNone);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(sameState(GameState::take(), fresh));
  EXPECT_EQ(gameRecordLength, static_cast<int>(kept.size()));

  // The game goes on from there as the fresh one does: the last move taken
  // back can be played again and gives the same state and result.
  if (c.takenBack > 0) {
    setUpGame(c);
    playAll(moves);
    GameState whole = GameState::take();
    run(std::string(c.command) + "\n");
    std::vector<std::string> again(moves.end() - c.takenBack, moves.end());
    playAll(again);
    EXPECT_TRUE(sameState(GameState::take(), whole));
  }
}

INSTANTIATE_TEST_SUITE_P(Games, TakeBack, ::testing::ValuesIn(cases),
                         [](const auto &instance) { return std::string(instance.param.name); });

// The draw is judged on the shortened game: after the repeating move is
// taken back and played again, it is announced again.
TEST_F(GameControlTest, RepetitionIsAnnouncedAgainAfterTakeBack) {
  for (const char *m : {"g1f3", "g8f6", "f3g1", "f6g8", "g1f3", "g8f6", "f3g1"}) ASSERT_NE(playText(m), 0u);
  char last[] = "f6g8\n";
  Move slot = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(parseMove(last, sideToMove, &slot), resultRepetition);
  run("undo\n");
  EXPECT_EQ(gameOver, 0);
  char again[] = "f6g8\n";
  EXPECT_EQ(parseMove(again, sideToMove, &slot), resultRepetition);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "1/2-1/2 {Draw by Repetition}\n1/2-1/2 {Draw by Repetition}\n");
}

// Legal moves for a long game that never ends by mate or stalemate: the
// first generated move after which the other side still has a move, picked
// from a varying start in the list.
Move playableMove(uint32_t &seed) {
  int side = sideToMove;
  generateMoves(checkersOf(kingSquare[side], side), side, 0);
  int count = moveCount[0];
  std::vector<Move> moves(moveLists[0], moveLists[0] + count);
  seed = seed * 1103515245u + 12345u;
  const int start = static_cast<int>((seed >> 16) % static_cast<uint32_t>(count));
  for (int k = 0; k < count; ++k) {
    Move m = moves[static_cast<size_t>((start + k) % count)];
    SavedWords saved = saveWords();
    makeMove(m, side);
    int opponent = side ^ 1;
    generateMoves(checkersOf(kingSquare[opponent], opponent), opponent, 1);
    bool goesOn = moveCount[1] > 0;
    makeMove(m, side);
    restoreWords(saved);
    if (goesOn) return m;
  }
  return 0;
}

// Past 1920 plies the history is moved down by 1024; a take-back across that
// rebase must give back the keys the rebase dropped.
TEST_F(GameControlTest, TakeBackAcrossTheHistoryRebase) {
  std::vector<Move> game;
  uint32_t seed = 7;
  int rebasedAt = -1;
  testing::internal::CaptureStdout();
  while (game.size() < 2000) {
    Move m = playableMove(seed);
    ASSERT_NE(m, 0u);
    playGameMove(m);
    game.push_back(m);
    if (rebasedAt < 0 && historyOffset != 0) rebasedAt = static_cast<int>(game.size());
  }
  testing::internal::GetCapturedStdout();
  ASSERT_GT(rebasedAt, 0);
  const int targets[] = {rebasedAt + 3, rebasedAt, rebasedAt - 1, rebasedAt - 2, 10};
  for (int target : targets) {
    testing::internal::CaptureStdout();
    while (gameRecordLength > target) run("undo\n");
    testing::internal::GetCapturedStdout();
    GameState undone = GameState::take();

    resetGame();
    testing::internal::CaptureStdout();
    for (int i = 0; i < target; ++i) playGameMove(game[static_cast<size_t>(i)]);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(sameState(undone, GameState::take())) << "taken back to ply " << target;

    // Back to the whole game for the next target.
    resetGame();
    testing::internal::CaptureStdout();
    for (Move m : game) playGameMove(m);
    testing::internal::GetCapturedStdout();
  }
}

// "white" and "black" pass the move when the other side is to move, and a
// take-back undoes the pass as well.
TEST_F(GameControlTest, ColourCommandsPassAndTakeBackUndoesThePass) {
  run("force\n");
  run("black\n");
  EXPECT_EQ(sideToMove, 1);
  EXPECT_EQ(engineSide, 0);
  EXPECT_EQ(moveCounters, countersWithClock(1) | 1);
  EXPECT_EQ(keyHistory[1], fullKey(1));
  run("black\n");  // already to move: nothing passes
  EXPECT_EQ(gameRecordLength, 1);
  ASSERT_NE(playText("e7e5"), 0u);
  run("remove\n");
  GameState undone = GameState::take();
  resetGame();
  run("force\n");
  EXPECT_TRUE(sameState(undone, GameState::take()));
  // A side in check cannot pass.
  setUp("4k3/8/8/8/8/8/8/R3K2r w - - 0 1");
  run("black\n");
  EXPECT_EQ(sideToMove, 0);
  EXPECT_EQ(engineSide, 0);
}

}  // namespace
