// The book tables as loading leaves them, and the choice and pruning that
// read them.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>

#include "book/book.h"
#include "tests/protocol/gameControlTestUtil.h"

namespace {

// 20 full moves, castling on both sides and a move with a file hint.
const char *const ruyLopez =
    "1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Ba4 Nf6 5.O-O Be7 6.Re1 b5 7.Bb3 d6 8.c3 O-O 9.h3 Nb8 10.d4 Nbd7 "
    "11.Nbd2 Bb7 12.Bc2 Re8 13.Nf1 Bf8 14.Ng3 g6 15.a4 c5 16.d5 c4 17.Bg5 h6 18.Be3 Nc5 19.Qd2 h5 "
    "20.Bg5 Be7 1-0";

class Book : public GameControlTest {
 protected:
  static std::string load(const std::string &pgn) { return newGameWithBook(pgn); }
  static std::string game(const std::string &white, const std::string &black, const std::string &moves) {
    return "[White \"" + white + "\"]\n[Black \"" + black + "\"]\n\n" + moves + "\n\n";
  }
  static std::string row(int r) {
    std::string text;
    for (int k = 0; k < bookPlies && bookLines[r][k]; ++k) text += moveText(bookLines[r][k]) + " ";
    return text;
  }
  static Move playableMove() {
    generateMoves(checkersOf(kingSquare[sideToMove], sideToMove), sideToMove, 0);
    return moveLists[0][0];
  }
};

TEST_F(Book, OneGameAsWhite) {
  engineSide = -1;
  load(game("Kestrova 5.2.3", "Someone", "1.e4 e5 2.Nf3 Nc6 *"));
  EXPECT_EQ(row(0), "e2e4 e7e5 g1f3 b8c6 ");
  EXPECT_EQ(bookLines[0][4], 0u);
  EXPECT_EQ(bookLineSide[0], 0);
  EXPECT_EQ(bookCount[0], 1);
  EXPECT_EQ(bookCount[1], 0);
  EXPECT_EQ(bookActive, 1);
  EXPECT_EQ(engineSide, 1);
  EXPECT_EQ(moveCounters, 0u);  // loading ends in the start position
  EXPECT_EQ(sideToMove, 0);
}

TEST_F(Book, TagsDecideTheSide) {
  const std::string book = game("Someone", "Kestrova 5.2.3", "1.d4 d5 *") +
                           game("Someone", "Another", "1.c4 c5 *") +
                           game("Kestrova 4.0", "Kestrova 5.2.3", "1.e4 e5 *") +  // the later tag wins
                           game("Kestrova 5.2.3", "Another", "1.Nf3 Nf6 *") +
                           // Eight characters with the quote: "Kestrov counts, "Kestro does not.
                           "[Black \"Kestrovich\"]\n1.g3 g6 *\n[Black \"Kestro\"]\n1.b3 b6 *\n";
  load(book);
  EXPECT_EQ(bookLineSide[0], 1);
  EXPECT_EQ(bookLineSide[1], 2);
  EXPECT_EQ(bookLineSide[2], 1);
  EXPECT_EQ(bookLineSide[3], 0);
  EXPECT_EQ(bookLineSide[4], 1);
  EXPECT_EQ(bookLineSide[5], 2);
  EXPECT_EQ(bookCount[0], 1);
  EXPECT_EQ(bookCount[1], 3);
  EXPECT_EQ(row(1), "c2c4 c7c5 ");  // read, though dead
}

TEST_F(Book, LinesAreCutAfter31Plies) {
  load(game("Kestrova 5.2.3", "Someone", ruyLopez));
  EXPECT_EQ(row(0),
            "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 c6b8 d2d4 "
            "b8d7 b1d2 c8b7 b3c2 f8e8 d2f1 e7f8 f1g3 g7g6 a2a4 c7c5 d4d5 ");
  EXPECT_EQ(bookLines[0][31], 0u);
  EXPECT_EQ(bookCount[0], 1);
}

TEST_F(Book, AFailedMoveEndsTheLine) {
  std::string out =
      load(game("Kestrova 5.2.3", "X", "1.e5 e4 *") + game("Kestrova 5.2.3", "X", "1.e4 Ke7 2.d4 *") +
           game("Kestrova 5.2.3", "X", "1.e4 e5 2.Ke3 d5 3.d4 *"));
  EXPECT_EQ(out, "UNKNOWN COMMAND: e5\nUNKNOWN COMMAND: Ke7\nUNKNOWN COMMAND: Ke3\n");
  EXPECT_EQ(bookLines[0][0], 0u);
  EXPECT_EQ(bookLineSide[0], 2);
  EXPECT_EQ(row(1), "e2e4 ");
  EXPECT_EQ(row(2), "e2e4 e7e5 ");
  EXPECT_EQ(bookCount[0], 2);
}

TEST_F(Book, AtMost1024Lines) {
  std::string book;
  for (int i = 0; i < 1030; ++i) book += game("Kestrova 5.2.3", "X", i < 1024 ? "1.e4 e5 *" : "1.d4 d5 *");
  load(book);
  EXPECT_EQ(bookCount[0], 1024);
  for (int r = 0; r < bookRows; ++r) ASSERT_EQ(moveText(bookLines[r][0]), "e2e4") << r;
}

TEST_F(Book, ChoiceTakesALiveLineOfTheSide) {
  load(game("Kestrova 5.2.3", "X", "1.e4 e5 *") + game("X", "Kestrova 5.2.3", "1.c4 c5 *") +
       game("Kestrova 5.2.3", "X", "1.d4 d5 *") + game("Kestrova 5.2.3", "X", "1.d4 Nf6 *"));
  std::set<std::string> chosen;
  for (unsigned seed = 0; seed < 200; ++seed) {
    std::srand(seed);
    chosen.insert(moveText(chooseBookMove(0)));
  }
  EXPECT_EQ(chosen, (std::set<std::string>{"e2e4", "d2d4"}));
  // The engine's choice is the move the next search tries first, as it would
  // its own best move; the search after that, or one after a new game that
  // forgets the book's move, goes by its own.
  principalLine[0][0] = 0;
  Move played = chooseMove(0).move;
  EXPECT_TRUE(chosen.count(moveText(played))) << moveText(played);
  EXPECT_EQ(principalLine[0][0], 0u);
  SearchLimits limits;
  ASSERT_GT(startGameSearch(limits), 0);
  EXPECT_EQ(principalLine[0][0], played);
  principalLine[0][0] = 0;
  ASSERT_GT(startGameSearch(limits), 0);
  EXPECT_EQ(principalLine[0][0], 0u);
  ASSERT_NE(chooseMove(0).move, 0u) << "the book answers the same position again";
  forgetBookMove();
  ASSERT_GT(startGameSearch(limits), 0);
  EXPECT_EQ(principalLine[0][0], 0u);
  playText("c4");
  EXPECT_EQ(bookCount[0], 0);
  EXPECT_EQ(bookCount[1], 1);
  EXPECT_EQ(moveText(chooseBookMove(1)), "c7c5");
}

TEST_F(Book, PruningKeepsLinesThatPlayedTheMoveAndGoOn) {
  load(game("Kestrova 5.2.3", "X", "1.e4 e5 2.Nf3 *") + game("Kestrova 5.2.3", "X", "1.e4 c5 *") +
       game("X", "Kestrova 5.2.3", "1.e4 e5 2.Nc3 Nf6 *") + game("Kestrova 5.2.3", "X", "1.d4 *"));
  EXPECT_EQ(bookCount[0], 3);
  EXPECT_EQ(bookCount[1], 1);
  playText("e4");
  EXPECT_EQ(bookLineSide[3], 2);  // 1.d4
  EXPECT_EQ(bookCount[0], 2);
  playText("e5");
  EXPECT_EQ(bookLineSide[1], 2);  // 1...c5
  EXPECT_EQ(bookCount[0], 1);
  EXPECT_EQ(bookCount[1], 1);
  playText("Nf3");
  // The White line has no move after 2.Nf3; the Black one played 2.Nc3.
  EXPECT_EQ(bookCount[0], 0);
  EXPECT_EQ(bookCount[1], 0);
  EXPECT_EQ(bookActive, 1);  // switched off only when the engine looks for a move
}

TEST_F(Book, NoLineOutlivesTheRow) {
  load(game("Kestrova 5.2.3", "Someone", ruyLopez));
  ASSERT_EQ(bookCount[0], 1);
  ASSERT_EQ(bookActive, 1);
  // Along its own moves the line lives while it has a next move: up to
  // history index 30; the 0 in entry 31 ends it.
  for (int k = 0; k < 31; ++k) {
    testing::internal::CaptureStdout();
    playGameMove(bookLines[0][k]);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(bookCount[0], k < 30 ? 1 : 0) << k;
  }

  // At history index 32 and beyond a line ends whatever follows its row in
  // memory; here the next row would seem to continue it.
  setUp("7k/8/8/8/8/8/8/KR6 w - - 0 17");
  Move m = playableMove();
  bookLineSide[0] = 0, bookCount[0] = 1, bookActive = 1;
  bookLines[1][0] = m, bookLines[1][1] = m;
  testing::internal::CaptureStdout();
  playGameMove(m);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(bookCount[0], 0);
  EXPECT_EQ(bookLineSide[0], 2);
}

}  // namespace
