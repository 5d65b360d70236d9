// Shared set-up of the game-control unit tests: the tables once, the
// settings and the position in their start-up state before each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "book/book.h"
#include "protocol/protocol.h"

class GameControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initBoardTables(); }
  void SetUp() override { resetGame(); }
  // Later tests of other subsystems find the start position, no book and
  // the start-up settings.
  void TearDown() override { resetGame(); }

  static void resetGame() {
    engineSide = 1;
    maxDepth = 32;
    timeLeft = 30000;
    movesPerSession = 0;
    levelBase = 5;
    incrementSeconds = 0;
    postMode = 1;
    ponderMode = 0;
    gameOver = 0;
    bookCount[0] = bookCount[1] = 0;
    for (int &side : bookLineSide) side = 2;
    ASSERT_EQ(setupFen(startFen), 1);  // also switches the book off
  }

  // Runs one line as the command reader would; the text is copied into a
  // line buffer of the reader's size, so that in-place rewrites stay legal.
  static int run(const std::string &line) {
    char buffer[lineBufferSize] = {};
    line.copy(buffer, lineBufferSize - 1);
    return executeCommand(buffer);
  }

  static void setUp(const char *fen) { ASSERT_EQ(setupFen(fen), 1) << fen; }
};
