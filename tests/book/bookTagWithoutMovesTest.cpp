// Tags with no move line after them, found by fuzzing the book loader. A
// tag marks the row that the next move line fills; when the file ends
// before one, the row must not stay marked, or the counts of the live lines
// and the rows marked live part ways.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <string>

#include "book/book.h"
#include "tests/protocol/gameControlTestUtil.h"

namespace {

class BookTagWithoutMoves : public GameControlTest {
 protected:
  static void load(const std::string &pgn) {
    // Rows keep what an earlier load left; start from empty ones.
    std::memset(bookLines, 0, sizeof bookLines);
    newGameWithBook(pgn);
  }
  static int rowsOf(int side) {
    int rows = 0;
    for (int s : bookLineSide) rows += s == side;
    return rows;
  }
};

// The file ends with the tags of a game that has no moves yet. The row after
// the last line stays marked as the engine's, uncounted; the first game move
// prunes it and takes the count of the one real line with it.
TEST_F(BookTagWithoutMoves, TrailingTagsLeaveTheBookCountRight) {
  load(
      "[White \"Someone\"]\n[Black \"Kestrova 5.2.3\"]\n\n1.e4 c5 2.Nf3 d6 *\n\n"
      "[White \"Someone\"]\n[Black \"Kestrova 5.2.3\"]\n\n");
  EXPECT_EQ(bookCount[1], 1);
  EXPECT_EQ(rowsOf(1), bookCount[1]);
  ASSERT_NE(playText("e4"), 0u);
  EXPECT_EQ(bookCount[1], 1);
  char text[6];
  formatMove(chooseBookMove(1), text);
  EXPECT_STREQ(text, "c7c5");
}

}  // namespace
