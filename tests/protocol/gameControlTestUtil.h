// Shared set-up of the game-control unit tests: the tables once, the
// settings and the position in their start-up state before each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

#include "book/book.h"
#include "protocol/game/game.h"
#include "protocol/xboard/xboard.h"
#include "tests/testUtil.h"

class GameControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initBoardTables(); }
  void SetUp() override { resetGame(); }
  // Later tests of other subsystems find the start position, no book and
  // the start-up settings.
  void TearDown() override { resetGame(); }

  static void resetGame() {
    engineSide = 1;
    depthSetting = 32;
    timeLeft = 30000;
    movesPerSession = 0;
    levelBase = 5;
    incrementMillis = 0;
    moveTimeMillis = 0;
    protocolVersion = 1;
    analyzeMode = 0;
    postMode = 1;
    ponderMode = 0;
    gameOver = 0;
    bookCount[0] = bookCount[1] = 0;
    for (int &side : bookLineSide) side = 2;
    chess960 = false;
    ASSERT_EQ(setupFen(startFen), 1);
    bookActive = 0;
    startGameRecord();
  }

  // Runs one line as the command reader would; the text is copied into a
  // line buffer of the reader's size, so that in-place rewrites stay legal.
  static int run(const std::string &line) {
    char buffer[lineBufferSize] = {};
    line.copy(buffer, lineBufferSize - 1);
    return executeCommand(buffer);
  }

  // As "setboard" sets it up: take-back stops here.
  static void setUp(const char *fen) {
    ASSERT_EQ(setupFen(fen), 1) << fen;
    startGameRecord();
  }

  // Plays a move text for the side to move as a typed move; what it prints
  // (a result line) is dropped. Returns the move, or 0 when refused.
  static Move playText(const std::string &text) {
    char buffer[lineBufferSize] = {};
    text.copy(buffer, lineBufferSize - 1);
    Move slot = 0;
    testing::internal::CaptureStdout();
    parseMove(buffer, sideToMove, &slot);
    testing::internal::GetCapturedStdout();
    return slot;
  }

  // Starts a new game with the book text in a fresh working directory, as
  // "new" does; returns what loading printed on standard output.
  static std::string newGameWithBook(const std::string &pgn) {
    char dir[] = "/tmp/kestrova-book-XXXXXX";
    EXPECT_NE(mkdtemp(dir), nullptr);
    const std::string file = std::string(dir) + "/kesbook.pgn";
    std::ofstream(file) << pgn;
    char previous[PATH_MAX];
    EXPECT_NE(getcwd(previous, sizeof previous), nullptr);
    EXPECT_EQ(chdir(dir), 0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    newGame();
    testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(chdir(previous), 0);
    std::remove(file.c_str());
    rmdir(dir);
    return out;
  }
};
