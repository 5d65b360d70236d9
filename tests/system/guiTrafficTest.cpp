// The traffic captured from real chess interfaces (tests/data/gui-traffic),
// replayed through pipes: the interface's lines are sent in order and the
// engine's replies read as they come. A model of the interface's own board
// (its moves, set-ups and take-backs, and the engine's moves as the
// interface reads them) checks that every engine move is legal there and
// printed in a form that interface reads, and that the engine accepts
// exactly the interface's moves that are legal on that board: the two stay
// in step through take-backs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "movegen/movegen.h"
#include "tests/system/systemTestUtil.h"
#include "tests/testUtil.h"

namespace {

struct LogLine {
  double seconds;
  bool fromInterface;
  std::string text;
};

std::vector<LogLine> readLog(const std::string &name) {
  std::ifstream in(testDataDir() + "/gui-traffic/" + name);
  std::vector<LogLine> lines;
  static const std::regex entry(R"(^\s*([0-9.]+) ([<>]) ?(.*)$)");
  for (std::string raw; std::getline(in, raw);) {
    std::smatch m;
    if (!std::regex_match(raw, m, entry)) continue;  // "..." and notes
    lines.push_back({std::stod(m[1].str()), m[2].str() == ">", m[3].str()});
  }
  return lines;
}

// The interface's board: the set-up and the moves since.
struct InterfaceBoard {
  std::string setup = startFen;
  std::vector<std::string> moves;

  // Sets the position up in this process; false when a move is refused.
  bool replay(const std::string *extra = nullptr) const {
    initBoardTables();
    if (!setupFen(setup.c_str())) return false;
    return playMoveTexts(moves) && (!extra || playMoveTexts({*extra}));
  }
  bool legal(const std::string &move) const { return replay(&move); }
  int side() const {
    replay();
    return sideToMove;
  }
  bool finished() const {
    replay();
    generateMoves(checkersOf(kingSquare[sideToMove], sideToMove), sideToMove, 0);
    return moveCount[0] == 0;
  }
  void takeBack(size_t plies) { moves.resize(moves.size() > plies ? moves.size() - plies : 0); }
};

struct ReplayCase {
  const char *log;
  const char *addedAfterXboard;  // the interface's configured option lines
  bool clockScaled;              // "time"/"otim" cut to a tenth, for a short test
  int engineMoves;               // stop after this many engine moves (0: the whole log)
  bool thinksWithoutMoving;      // "st" longer than the log: lines follow the log's clock
  int movesExpected;             // engine moves the replay must see
};

void PrintTo(const ReplayCase &c, std::ostream *os) { *os << c.log; }

const ReplayCase replayCases[] = {
    // gnome-chess sends no protover of its own; its engines.conf entry sends
    // "protover 2" as an option line (see the README).
    {"gnome.log", "protover 2", false, 0, false, 2},
    {"pychess-takeback.log", "", true, 0, false, 2},
    {"pychess.log", "", true, 6, false, 6},
    {"chessx.log", "", false, 0, false, 0},
    {"scid.log", "", false, 0, true, 0},
};

class GuiTraffic : public ::testing::TestWithParam<ReplayCase> {};

bool isMoveText(const std::string &text) {
  return std::regex_match(text, std::regex("[a-h][1-8][a-h][1-8][nbrq]?"));
}

std::string scaledClock(const std::string &line) {
  for (const char *word : {"time ", "otim "}) {
    if (line.rfind(word, 0) == 0) return word + std::to_string(std::stoi(line.substr(5)) / 10);
  }
  return line;
}

TEST_P(GuiTraffic, EngineStaysInStepWithTheInterface) {
  const ReplayCase &c = GetParam();
  std::vector<LogLine> log = readLog(c.log);
  ASSERT_FALSE(log.empty()) << c.log;
  EngineSession engine({}, makeTempDir());

  InterfaceBoard board;
  int engineSide = 1, protocol = 1, refused = 0, engineMoves = 0;
  bool analysing = false, over = false;
  static const std::regex moveTwo(R"(move ([a-h][1-8][a-h][1-8][nbrq]?)\n)");
  static const std::regex moveOne(R"(\d+\. \.\.\. ([a-h][1-8][a-h][1-8][nbrq]?)\n)");
  static const std::regex result(R"((1-0|0-1|1/2-1/2) \{.*\}\n)");

  for (size_t i = 0; i < log.size(); ++i) {
    const LogLine &entry = log[i];
    if (!entry.fromInterface) continue;
    std::string line = c.clockScaled ? scaledClock(entry.text) : entry.text;
    if (line == "quit") break;  // sent below, after the last check
    engine.send(line + "\n");
    if (line == "xboard" && *c.addedAfterXboard) engine.send(std::string(c.addedAfterXboard) + "\n");
    if (line == "xboard" && std::string(c.addedAfterXboard).rfind("protover", 0) == 0) protocol = 2;

    if (line.rfind("protover ", 0) == 0) protocol = std::stoi(line.substr(9));
    if (line == "new") board = InterfaceBoard(), engineSide = 1, over = false;
    if (line.rfind("setboard ", 0) == 0) board.setup = line.substr(9), board.moves.clear(), over = false;
    if (line == "force") engineSide = -1;
    if (line == "go") engineSide = board.side(), over = false;
    if (line == "white" || line == "black") engineSide = line == "white" ? 1 : 0;
    if (line == "undo") board.takeBack(1);
    if (line == "remove") board.takeBack(2);
    if (line == "analyze") analysing = true, engineSide = -1;
    if (line == "exit") analysing = false;
    if (isMoveText(line)) {
      if (board.legal(line)) {
        board.moves.push_back(line);
      } else {
        ++refused;
      }
    }

    if (c.thinksWithoutMoving) {
      // The next line comes when it came in the log (gaps capped at 2 s).
      double gap = 0;
      for (size_t j = i + 1; j < log.size(); ++j)
        if (log[j].fromInterface) {
          gap = log[j].seconds - entry.seconds;
          break;
        }
      if (gap > 0) usleep(static_cast<useconds_t>(std::min(gap, 2.0) * 1e6));
      continue;
    }
    over = over || board.finished();
    if (analysing || over || engineSide != board.side()) continue;

    // The engine is on move in the interface's game: its move must come.
    std::string move;
    for (;;) {
      std::string out = engine.readLine(60000);
      ASSERT_FALSE(out.empty()) << c.log << ": no move after line " << i << " (" << line << ")";
      std::smatch m;
      if (std::regex_match(out, m, moveTwo) || std::regex_match(out, m, moveOne)) {
        EXPECT_EQ(protocol >= 2, out.rfind("move ", 0) == 0) << c.log << ": " << out;
        move = m[1].str();
        break;
      }
      ASSERT_FALSE(std::regex_match(out, result)) << c.log << ": " << out;
    }
    ASSERT_TRUE(board.legal(move)) << c.log << ": " << move << " after " << board.moves.size() << " plies";
    board.moves.push_back(move);
    if (++engineMoves == c.engineMoves) break;
  }
  // scid's last search would go on for its whole "st": the analysis ends as
  // the interface ends it.
  if (c.thinksWithoutMoving) engine.send("force\n");
  engine.send("ping 99\n");
  ASSERT_TRUE(engine.waitFor("pong 99\n", 30000)) << c.log;
  engine.send("quit\n");
  EXPECT_EQ(engine.wait(10000), 0);

  EXPECT_EQ(engineMoves, c.movesExpected) << c.log;
  const std::string &out = engine.out();
  // Exactly the interface's moves that its own board refused are refused,
  // and no other line is unknown.
  auto count = [](const std::string &text, const std::string &needle) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find(needle, at)) != std::string::npos; ++at) ++n;
    return static_cast<int>(n);
  };
  EXPECT_EQ(count(engine.err(), "Illegal move: "), refused) << c.log << "\n" << engine.err();
  EXPECT_EQ(count(out, "UNKNOWN COMMAND: "), refused) << c.log;
  if (c.thinksWithoutMoving) {
    EXPECT_FALSE(std::regex_search(out, moveTwo) || std::regex_search(out, moveOne)) << out;
    EXPECT_GE(iterationDepths(out).size(), 10u) << out;
  }
}

INSTANTIATE_TEST_SUITE_P(Logs, GuiTraffic, ::testing::ValuesIn(replayCases), [](const auto &instance) {
  std::string name = instance.param.log;
  name = name.substr(0, name.find('.'));
  for (char &ch : name)
    if (ch == '-') ch = '_';
  return name;
});

}  // namespace
