// The line reader, fed directly: how bytes become lines, whatever pieces
// they come in. All of it is one test, as the reader's end is for good.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/game/inputLines.h"

namespace {

struct Taken {
  std::string text;
  bool tooLong;
  bool hadLineEnd;
  bool operator==(const Taken &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Taken &line) {
  return out << '"' << (line.text.size() > 40 ? line.text.substr(0, 40) + "..." : line.text) << "\" ("
             << line.text.size() << (line.tooLong ? ", too long" : "")
             << (line.hadLineEnd ? "" : ", no line end") << ')';
}

std::vector<Taken> takeAll() {
  std::vector<Taken> lines;
  InputLine line;
  while (takeInputLine(line, false))
    lines.push_back({std::string(line.text, line.length), line.tooLong, line.hadLineEnd});
  return lines;
}

struct SplitCase {
  const char *name;
  std::vector<std::string> pieces;  // fed one after the other
  std::vector<Taken> lines;
};

TEST(InputLines, BytesBecomeWholeLinesWhateverPiecesTheyComeIn) {
  setInputSource(nullptr);
  const std::string limit(inputLineLimit, 'p');
  const std::vector<SplitCase> cases = {
      {"newlines and carriage returns",
       {"xboard\nprotover 2\r\n\r\n\n"},
       {{"xboard", false, true}, {"protover 2", false, true}, {"", false, true}, {"", false, true}}},
      {"a carriage return inside a line stays", {"a\rb\r\r\n"}, {{"a\rb\r", false, true}}},
      {"a line in pieces, the line end split",
       {"posi", "tion star", "tpos\r", "\ngo", " depth 3", "\n"},
       {{"position startpos", false, true}, {"go depth 3", false, true}}},
      {"the longest line kept whole",
       {limit + "\n", limit + "\r\n"},
       {{limit, false, true}, {limit, false, true}}},
      {"a longer line: its start, marked, and the line after it",
       {limit, "qq", "q\nisready\n"},
       {{limit, true, true}, {"isready", false, true}}},
  };
  for (const SplitCase &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inputWaiting(), 0);
    // A line is handed out only once it is whole.
    bool lineEndFed = false;
    for (const std::string &piece : c.pieces) {
      feedInput(piece.data(), piece.size());
      lineEndFed = lineEndFed || piece.find('\n') != std::string::npos;
      if (!lineEndFed) {
        EXPECT_EQ(inputWaiting(), 0);
      }
    }
    EXPECT_NE(inputWaiting(), 0);
    EXPECT_EQ(takeAll(), c.lines);
    EXPECT_EQ(inputWaiting(), 0);
    EXPECT_FALSE(inputFinished());
  }

  // A line put back is taken again, whole, before the lines after it.
  const std::string first = "position startpos moves " + std::string(300, 'e') + "\nisready\n";
  feedInput(first.data(), first.size());
  InputLine line;
  ASSERT_TRUE(takeInputLine(line, false));
  putBackInputLine();
  EXPECT_NE(inputWaiting(), 0);
  EXPECT_EQ(takeAll(),
            (std::vector<Taken>{{first.substr(0, first.find('\n')), false, true}, {"isready", false, true}}));

  // The end of the input: the last line may lack its line end, and once
  // every line is taken the end itself counts as input, so that a search
  // stops and the reader meets the end.
  const std::string last = "quit";
  feedInput(last.data(), last.size());
  EXPECT_EQ(inputWaiting(), 0);
  endInput();
  EXPECT_NE(inputWaiting(), 0);
  EXPECT_FALSE(inputFinished());
  EXPECT_EQ(takeAll(), (std::vector<Taken>{{"quit", false, false}}));
  EXPECT_TRUE(inputFinished());
  EXPECT_NE(inputWaiting(), 0);
  EXPECT_FALSE(takeInputLine(line, true));  // waiting at the end does not block
}

}  // namespace
