// The engine's info lines read as an analysis client reads them: every
// word is a known field with a value of the right form, and every move is
// a legal one in coordinates, the line's moves in sequence from the
// searched position. This is the reading python-chess does (its analyse()
// drops a line, with a warning, at the first word it cannot read).
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/system/systemTestUtil.h"
#include "tests/testUtil.h"

namespace {

const std::set<std::string> integerFields = {"depth",   "seldepth", "time",     "nodes",
                                             "multipv", "nps",      "hashfull", "currmovenumber",
                                             "tbhits",  "cpuload",  "sbhits",   "ebf"};
const std::set<std::string> otherFields = {"score",      "pv",       "currmove", "string",
                                           "refutation", "currline", "wdl"};

bool isField(const std::string &word) { return integerFields.count(word) || otherFields.count(word); }

bool isInteger(const std::string &word) { return std::regex_match(word, std::regex("-?[0-9]+")); }

// The position the search ran on: a FEN and the moves after it.
struct Searched {
  std::string fen;
  std::vector<std::string> moves;
};

::testing::AssertionResult setUp(const Searched &position) {
  ::testing::AssertionResult ready = setPosition(position.fen.c_str());
  if (!ready) return ready;
  if (!playMoveTexts(position.moves)) return ::testing::AssertionFailure() << "the moves do not play";
  return ::testing::AssertionSuccess();
}

int countLegalMoves() {
  generateMoves(checkersOf(kingSquare[sideToMove], sideToMove), sideToMove, 0);
  return moveCount[0];
}

// A coordinate move that is legal for the side to move, written as the
// engine itself writes it.
bool legalCoordinates(const std::string &text) {
  if (!std::regex_match(text, std::regex("[a-h][1-8][a-h][1-8][qrbn]?"))) return false;
  Move move = legalMove(text);
  return move && moveText(move) == text;
}

// The fields of one info line by name (the value words after each), or a
// failure naming what a client could not read.
::testing::AssertionResult readInfo(const std::string &line, const Searched &position,
                                    std::map<std::string, std::vector<std::string>> &fields) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty() || words[0] != "info") return ::testing::AssertionFailure() << "not an info line";
  for (size_t i = 1; i < words.size();) {
    const std::string key = words[i++];
    if (!isField(key)) return ::testing::AssertionFailure() << "unknown word " << key;
    if (fields.count(key)) return ::testing::AssertionFailure() << key << " twice";
    std::vector<std::string> &values = fields[key];
    if (key == "string") {
      values.assign(words.begin() + static_cast<long>(i), words.end());
      break;
    }
    while (i < words.size() && !isField(words[i])) values.push_back(words[i++]);
    if (integerFields.count(key)) {
      if (values.size() != 1 || !isInteger(values[0]))
        return ::testing::AssertionFailure() << key << " needs one number";
    } else if (key == "score") {
      bool kind = values.size() >= 2 && (values[0] == "cp" || values[0] == "mate") && isInteger(values[1]);
      bool bound = values.size() == 2 ||
                   (values.size() == 3 && (values[2] == "lowerbound" || values[2] == "upperbound"));
      if (!kind || !bound) return ::testing::AssertionFailure() << "score cannot be read";
    } else if (key == "currmove") {
      if (values.size() != 1) return ::testing::AssertionFailure() << "currmove needs one move";
      if (!setUp(position) || !legalCoordinates(values[0]))
        return ::testing::AssertionFailure() << "currmove " << values[0] << " is not legal";
    } else if (key == "pv") {
      if (values.empty()) return ::testing::AssertionFailure() << "pv without moves";
      if (!setUp(position)) return ::testing::AssertionFailure() << "position";
      for (const std::string &move : values) {
        if (!legalCoordinates(move))
          return ::testing::AssertionFailure() << "pv move " << move << " is not legal";
        playMoveTexts({move});
      }
    }
  }
  if (!fields.count("string") && !fields.count("depth"))
    return ::testing::AssertionFailure() << "neither depth nor string";
  return ::testing::AssertionSuccess();
}

int integer(const std::map<std::string, std::vector<std::string>> &fields, const std::string &key) {
  return std::stoi(fields.at(key)[0]);
}

struct Session {
  const char *name;
  Searched position;
  std::string go;      // the go line and whatever follows it
  int releaseAfterMs;  // a stop after this long, or 0 for a search that ends by itself
};

std::string positionCommand(const Searched &p) {
  std::string command = p.fen == startFen ? std::string("position startpos") : "position fen " + p.fen;
  if (!p.moves.empty()) {
    command += " moves";
    for (const std::string &m : p.moves) command += " " + m;
  }
  return command + "\n";
}

TEST(UciInfo, EveryLineReadsAsAnAnalysisClientReadsIt) {
  const Session sessions[] = {
      // Long enough for the root moves to be named (after a second).
      {"timed", {startFen, {"e2e4", "c7c5", "g1f3"}}, "go movetime 1800\n", 0},
      // Stopped in the middle of an iteration, after its first root move:
      // the last score is a bound.
      {"budget", {startFen, {"d2d4"}}, "go nodes 100000\n", 0},
      {"stopped", {startFen, {"d2d4"}}, "go infinite\n", 1500},
      {"lines",
       {startFen, {"g1f3"}},
       "setoption name MultiPV value 3\ngo searchmoves d7d5 g8f6 e7e6 c7c5 depth 6\n",
       0},
      {"weakened", {startFen, {"e2e4"}}, "setoption name Skill Level value 4\ngo depth 8\n", 0},
      {"mate", {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", {}}, "go depth 4\n", 0},
      {"mated", {"k7/8/1K6/8/8/8/8/7R b - - 0 1", {}}, "go depth 4\n", 0},
      {"promotion", {"8/4P1k1/8/8/8/8/8/4K3 w - - 0 1", {}}, "go depth 6\n", 0},
      {"finished", {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", {}}, "go depth 4\n", 0},
      {"stalemate", {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", {}}, "go depth 4\n", 0},
  };
  std::set<std::string> seen;
  bool boundSeen = false;
  for (const Session &s : sessions) {
    EngineSession engine({}, makeTempDir());
    engine.send("uci\nsetoption name OwnBook value false\nisready\n" + positionCommand(s.position) + s.go);
    if (s.releaseAfterMs) {
      ASSERT_TRUE(engine.waitFor("info depth 3 ", 10000)) << s.name;
      engine.waitFor("bestmove", s.releaseAfterMs);  // a search told to go on gives none
      engine.send("stop\n");
    }
    ASSERT_TRUE(engine.waitFor("bestmove ", 20000)) << s.name << engine.out();
    std::istringstream out(engine.out());
    int lastTime = 0;
    for (std::string line; std::getline(out, line);) {
      if (line.rfind("info", 0) != 0) continue;
      std::map<std::string, std::vector<std::string>> fields;
      ASSERT_TRUE(readInfo(line, s.position, fields)) << s.name << ": " << line;
      for (const auto &[key, values] : fields) seen.insert(key);
      if (fields.count("score") && fields["score"].size() == 3) boundSeen = true;
      if (fields.count("hashfull")) {
        EXPECT_GE(integer(fields, "hashfull"), 0) << line;
        EXPECT_LE(integer(fields, "hashfull"), 1000) << line;
      }
      if (fields.count("currmovenumber")) {
        EXPECT_GE(integer(fields, "currmovenumber"), 1) << line;
        // Numbered among the root's moves: the previous best, tried first,
        // is not counted again where the list brings it back.
        ASSERT_TRUE(setUp(s.position));
        EXPECT_LE(integer(fields, "currmovenumber"), countLegalMoves()) << line;
        EXPECT_TRUE(fields.count("currmove")) << line;
      }
      if (fields.count("pv")) {
        // A line with a move has the figures a client shows beside it.
        for (const char *key : {"depth", "seldepth", "score", "nodes", "nps", "hashfull", "time"})
          EXPECT_TRUE(fields.count(key)) << key << " missing: " << line;
        // A mate ends the lines early, so the deepest may be short of the depth.
        EXPECT_GE(integer(fields, "seldepth"), 1) << line;
        EXPECT_GE(integer(fields, "time"), lastTime) << line;
        lastTime = integer(fields, "time");
      }
    }
    engine.send("quit\n");
    EXPECT_EQ(engine.wait(10000), 0) << s.name;
  }
  for (const char *key : {"depth", "seldepth", "multipv", "score", "nodes", "nps", "hashfull", "time", "pv",
                          "currmove", "currmovenumber"})
    EXPECT_TRUE(seen.count(key)) << key << " never came";
  EXPECT_TRUE(boundSeen) << "the search stopped by its budget gave no bound";
}

// The reader itself refuses what a client could not read.
TEST(UciInfo, TheReaderRefusesWhatAClientCannotRead) {
  const Searched start = {startFen, {}};
  const char *bad[] = {
      "info depth x score cp 3 pv e2e4",
      "info depth 3 score cp pv e2e4",
      "info depth 3 score centipawns 3 pv e2e4",
      "info depth 3 score cp 3 exact pv e2e4",
      "info depth 3 score cp 3 pv e2e5",
      "info depth 3 score cp 3 pv e2e4 e2e4",
      "info depth 3 score cp 3 pv Nf3",
      "info depth 3 wibble 2 score cp 3 pv e2e4",
      "info depth 3 currmove e1e2 currmovenumber 1",
      "info depth 3 depth 4",
  };
  for (const char *line : bad) {
    std::map<std::string, std::vector<std::string>> fields;
    EXPECT_FALSE(readInfo(line, start, fields)) << line;
  }
  std::map<std::string, std::vector<std::string>> fields;
  EXPECT_TRUE(
      readInfo("info depth 2 seldepth 4 score mate -3 upperbound nodes 9 nps 1 hashfull 0 time 5 pv g1f3 "
               "g8f6",
               start, fields));
}

}  // namespace
