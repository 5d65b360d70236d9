// The UCI "position" command resends the whole game before every move and
// plays only the moves that extend the last one; what it leaves must be
// exactly what a fresh set-up of the same list leaves.
#include <cstring>
#include <vector>

#include "protocol/uci/uci.h"
#include "tests/positionSnapshot.h"
#include "tests/protocol/gameControlTestUtil.h"

namespace {

struct GameSnapshot {
  PositionSnapshot position;
  std::vector<uint64_t> keys;  // the game's part of the key history
  uint32_t offset;
  std::vector<int> lineSide;
  int count[2];
  int active;

  static GameSnapshot take() {
    GameSnapshot s{takeSnapshot(),
                   {keyHistory, keyHistory + historyIndex() + 1},
                   historyOffset,
                   {bookLineSide, bookLineSide + bookRows},
                   {bookCount[0], bookCount[1]},
                   bookActive};
    return s;
  }
  bool operator==(const GameSnapshot &o) const {
    return position == o.position && keys == o.keys && offset == o.offset && lineSide == o.lineSide &&
           count[0] == o.count[0] && count[1] == o.count[1] && active == o.active;
  }
};

void position(const std::string &text) {
  std::vector<char> line(text.begin(), text.end());
  line.push_back(0);
  uciPosition(line.data());
}

class UciPositionTest : public GameControlTest {
 protected:
  void TearDown() override {
    bookFileName = "kesbook.pgn";
    forgetUciGame();
    GameControlTest::TearDown();
  }
};

// A game that follows the shipped book while it can, then random legal
// moves, long enough for the history to be rebased (past ply 1920).
TEST_F(UciPositionTest, ExtendingTheGameEqualsAFreshSetUp) {
  bookFileName = KESTROVA_SOURCE_DIR "/kesbook.pgn";
  loadUciBook();
  ASSERT_TRUE(bookActive);
  std::string game = "startpos moves";
  uint32_t random = 12345;
  int bookPlies = 0, plies = 0;
  for (; plies < 2100; ++plies) {
    position(game);
    if (plies % 97 == 0 || plies == 2099) {
      GameSnapshot extended = GameSnapshot::take();
      forgetUciGame();
      position(game);
      ASSERT_TRUE(GameSnapshot::take() == extended) << "after " << plies << " plies";
    }
    Move next = 0;
    if (bookActive) {
      for (int row = 0; row < bookRows && !next; ++row) {
        if (bookLineSide[row] != deadBookLine) next = bookLines[row][historyIndex()];
      }
      if (next) ++bookPlies;
    }
    if (!next) {
      generateMoves(checkersOf(kingSquare[sideToMove], sideToMove), sideToMove, 0);
      if (moveCount[0] == 0) break;
      random = random * 1103515245 + 12345;
      next = moveLists[0][(random >> 16) % static_cast<uint32_t>(moveCount[0])];
    }
    game += ' ';
    game += moveText(next);
  }
  EXPECT_GT(bookPlies, 4);
  EXPECT_GT(historyOffset, 0u) << "the history was never rebased in " << plies << " plies";
}

// A refused "position" gives back the castling of the game it found: the
// rook squares that a FEN read before the refused move set up are the
// earlier game's again.
TEST_F(UciPositionTest, RefusedPositionKeepsTheCastlingRooks) {
  chess960 = true;
  position("fen 1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1");
  const GameSnapshot before = GameSnapshot::take();
  const CastlingPath kingSide = castlingSetUp.paths[0][1];
  testing::internal::CaptureStdout();
  position("fen rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1 moves a2a5");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "info string illegal move a2a5, nothing changed\n");
  EXPECT_TRUE(GameSnapshot::take() == before);
  EXPECT_EQ(castlingSetUp.paths[0][1].rookFrom, kingSide.rookFrom);
  EXPECT_EQ(castlingSetUp.paths[0][1].kingCrosses, kingSide.kingCrosses);
  EXPECT_EQ(castlingSetUp.keepMask[sq("g1")], 0x3ffu & ~castleWhiteKing);
  EXPECT_EQ(castlingSetUp.keepMask[sq("h1")], 0x3ffu);
  // The game goes on with its own castling.
  position("fen 1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1 moves f1g1");
  EXPECT_EQ(kingSquare[0], sq("g1"));
  EXPECT_EQ(pieceSets[rook] & sideSets[0], squares({"b1", "f1"}));
}

// Switching UCI_Chess960 sets the next position up afresh by the new rule,
// even when it only extends the game: the rights of its FEN change.
TEST_F(UciPositionTest, SwitchingChess960ReadsTheFenAgain) {
  const char *fen = "fen 1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1";
  position(fen);
  EXPECT_EQ(stateFlags & castleRightsMask, 0u);
  char option[] = "name UCI_Chess960 value true";
  setUciOption(option);
  testing::internal::CaptureStdout();
  position(std::string(fen) + " moves f1g1");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(kingSquare[0], sq("g1"));
  EXPECT_EQ(stateFlags & castleRightsMask, castleBlackKing | castleBlackQueen);
}

}  // namespace
