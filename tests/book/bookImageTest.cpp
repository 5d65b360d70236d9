// The image of the shipped book stands in for replaying it: it must leave
// everything the replay leaves, and be taken only for that book's bytes.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "book/book.h"
#include "protocol/uci/uci.h"
#include "tests/positionSnapshot.h"
#include "tests/protocol/gameControlTestUtil.h"

extern const BookImage shippedBook;

namespace {

// What newGame's loading writes and anything may read afterwards, with the
// stale parts of the tables it writes into.
struct LoadedState {
  std::vector<Move> lines;
  std::vector<int> lineSides;
  int counts[2];
  int active;
  std::vector<uint64_t> keys;
  std::vector<Move> listed;
  std::vector<Move> killers;
  std::vector<int> history;
  PositionSnapshot position;
  int gameOver;
  int recordLength;

  void take() {
    lines.assign(&bookLines[0][0], &bookLines[0][0] + bookRows * bookPlies);
    lineSides.assign(bookLineSide, bookLineSide + bookRows);
    counts[0] = bookCount[0], counts[1] = bookCount[1];
    active = bookActive;
    keys.assign(keyHistory, keyHistory + keyHistorySize);
    listed.assign(moveLists[0], moveLists[0] + moveCount[0]);
    killers.assign(killerMoves, killerMoves + killerRows);
    history.assign(historyCounts, historyCounts + historySize);
    position.take();
    gameOver = ::gameOver;
    recordLength = gameRecordLength;
  }
  bool operator==(const LoadedState &) const = default;
};

class BookImageTest : public GameControlTest {
 protected:
  // The same leftovers before each load, none of them what a load writes.
  static void fillTables() {
    for (int row = 0; row < bookRows; ++row)
      for (int ply = 0; ply < bookPlies; ++ply) bookLines[row][ply] = static_cast<Move>(0x3000 + row + ply);
    for (int i = 0; i < keyHistorySize; ++i) keyHistory[i] = 0x5555000000000000ull + static_cast<uint64_t>(i);
    for (int i = 0; i < maxMoves; ++i) moveLists[0][i] = static_cast<Move>(0x7000 + i);
    for (int i = 0; i < killerRows; ++i) killerMoves[i] = static_cast<Move>(0x9000 + i);
    for (int i = 0; i < historySize; ++i) historyCounts[i] = i;
  }

  // Runs the test body with the text as kesbook.pgn of a fresh working
  // directory.
  template <typename Body>
  static void inBookDirectory(const std::string &pgn, Body body) {
    char dir[] = "/tmp/kestrova-image-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/kesbook.pgn";
    std::ofstream(file, std::ios::binary) << pgn;
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir), 0);
    body();
    EXPECT_EQ(chdir(previous), 0);
    std::remove(file.c_str());
    rmdir(dir);
  }

  static std::string shippedText() {
    std::ifstream in(KESTROVA_SOURCE_DIR "/kesbook.pgn", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  void TearDown() override {
    shippedBookImage = nullptr;
    GameControlTest::TearDown();
  }
};

// Both front ends' loads: xboard's "new" and UCI's "ucinewgame", whose
// replays play the lines through different move players.
TEST_F(BookImageTest, LeavesWhatReplayingTheShippedBookLeaves) {
  ASSERT_NE(shippedBook.bytes, nullptr) << "the shipped book has no image";
  const std::string text = shippedText();
  ASSERT_EQ(text.size(), shippedBook.size);
  for (void (*load)() : {newGame, loadUciBook}) {
    inBookDirectory(text, [load] {
      LoadedState replayed, imaged;
      fillTables();
      shippedBookImage = nullptr;
      load();
      replayed.take();
      ASSERT_GT(replayed.counts[0] + replayed.counts[1], 0);

      ASSERT_TRUE(loadBookImage(shippedBook));
      fillTables();
      shippedBookImage = &shippedBook;
      load();
      imaged.take();
      EXPECT_TRUE(imaged == replayed);
      EXPECT_EQ(imaged.lines, replayed.lines);
      EXPECT_EQ(imaged.keys, replayed.keys);
      EXPECT_EQ(imaged.listed, replayed.listed);
      EXPECT_EQ(imaged.killers, replayed.killers);
    });
  }
}

// Other bytes are replayed, even where they would replay to the same lines
// (a changed tag value, a blank at the end).
TEST_F(BookImageTest, TakenOnlyForTheShippedBytes) {
  const std::string text = shippedText();
  std::string changedTag = text;
  changedTag[changedTag.find("local")] = 'L';
  const std::string variants[] = {changedTag, text.substr(0, text.size() - 1), text + "\n", ""};
  for (const std::string &variant : variants) {
    inBookDirectory(variant, [] {
      fillTables();
      bookCount[0] = bookCount[1] = -1;
      EXPECT_FALSE(loadBookImage(shippedBook));
      EXPECT_EQ(bookCount[0], -1);
      EXPECT_EQ(bookLines[0][0], 0x3000u);
    });
  }
  inBookDirectory(text, [] { EXPECT_TRUE(loadBookImage(shippedBook)); });
}

}  // namespace
