// Leaf counts of the legal-move tree against counts made by an independent
// engine. The full depths of the suite run through `make test-long`
// (kestrova-probe suite); here each position goes as deep as stays cheap.
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/movegen/movegenTestUtil.h"

namespace {

// Deeper counts than this are left to the long run.
constexpr uint64_t leafLimit = 2'000'000;

TEST(Perft, WellKnownCounts) {
  struct Case {
    const char *fen;
    std::vector<uint64_t> counts;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902}},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039}},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812}},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467}},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(setPosition(c.fen));
    for (size_t d = 0; d < c.counts.size(); ++d)
      EXPECT_EQ(perft(sideToMove, static_cast<int>(d) + 1, 0), c.counts[d]) << c.fen << " depth " << d + 1;
  }
}

struct SuiteLine {
  int lineNumber;
  std::string fen;
  std::vector<uint64_t> counts;  // by depth, from 1
};

std::vector<SuiteLine> readSuite(const char *file) {
  std::vector<SuiteLine> lines;
  std::ifstream in(std::string(KESTROVA_TEST_DATA "/") + file);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    if (text.empty() || text[0] == '#') continue;
    SuiteLine line{number, text.substr(0, text.find(';')), {}};
    std::istringstream fields(text.substr(text.find(';')));
    std::string depth;
    uint64_t count;
    char semicolon;
    while (fields >> semicolon >> depth >> count) line.counts.push_back(count);
    lines.push_back(line);
  }
  return lines;
}

void PrintTo(const SuiteLine &line, std::ostream *os) {
  *os << "perft.epd line " << line.lineNumber << ": " << line.fen;
}

class PerftSuite : public ::testing::TestWithParam<SuiteLine> {};

TEST_P(PerftSuite, CountsUpToLimit) {
  const SuiteLine &line = GetParam();
  ASSERT_FALSE(line.counts.empty());
  ASSERT_TRUE(setPosition(line.fen.c_str()));
  for (size_t d = 0; d < line.counts.size() && line.counts[d] <= leafLimit; ++d)
    EXPECT_EQ(perft(sideToMove, static_cast<int>(d) + 1, 0), line.counts[d])
        << line.fen << " depth " << d + 1;
}

const std::vector<SuiteLine> suiteLines = readSuite("perft.epd");

TEST(Perft, SuiteFileRead) { EXPECT_GT(suiteLines.size(), 200u); }

INSTANTIATE_TEST_SUITE_P(Epd, PerftSuite, ::testing::ValuesIn(suiteLines), [](const auto &instance) {
  return "line" + std::to_string(instance.param.lineNumber);
});

// Chess960 positions, each in both FEN forms, read by the Chess960 rule.
class Perft960Suite : public ::testing::TestWithParam<SuiteLine> {};

TEST_P(Perft960Suite, CountsUpToLimit) {
  const SuiteLine &line = GetParam();
  ASSERT_FALSE(line.counts.empty());
  ASSERT_TRUE(setChess960Position(line.fen.c_str()));
  for (size_t d = 0; d < line.counts.size() && line.counts[d] <= leafLimit; ++d)
    EXPECT_EQ(perft(sideToMove, static_cast<int>(d) + 1, 0), line.counts[d])
        << line.fen << " depth " << d + 1;
}

const std::vector<SuiteLine> suite960Lines = readSuite("perft960.epd");

TEST(Perft, Chess960SuiteFileRead) { EXPECT_GE(suite960Lines.size(), 20u); }

// A search thread starts from a copy of the root: the copy must carry the
// set-up's castling rooks, which a thread of its own has never read.
TEST(Perft, Chess960CountsHoldOnAnotherThreadFromACopy) {
  for (const SuiteLine &line : suite960Lines) {
    ASSERT_TRUE(setChess960Position(line.fen.c_str()));
    const PositionWords root = savePosition();
    const int depth = line.counts.size() < 3 ? static_cast<int>(line.counts.size()) : 3;
    uint64_t counted = 0;
    std::thread([&] {
      restorePosition(root);
      counted = perft(sideToMove, depth, 0);
    }).join();
    EXPECT_EQ(counted, line.counts[depth - 1]) << line.fen << " depth " << depth;
  }
}

INSTANTIATE_TEST_SUITE_P(Epd960, Perft960Suite, ::testing::ValuesIn(suite960Lines), [](const auto &instance) {
  return "line" + std::to_string(instance.param.lineNumber);
});

}  // namespace
