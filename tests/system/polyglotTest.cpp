// Debian's polyglot is an independent UCI client: it drives the engine by
// UCI and speaks xboard to us. Through it the engine plays a whole game
// against itself in xboard mode, which refuses any illegal move.
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "tests/system/systemTestUtil.h"

namespace {

const char *const polyglot = "/usr/games/polyglot";

TEST(Polyglot, DrivesTheUciEngineThroughAWholeGame) {
  ASSERT_EQ(access(polyglot, X_OK), 0) << polyglot << " is missing (make test installs it)";
  const std::string dir = makeTempDir();
  writeFile(dir + "/kestrova.ini",
            "[PolyGlot]\nEngineDir = " KESTROVA_SOURCE_DIR "\nEngineCommand = " + engineBinary() +
                "\nLog = true\nLogFile = " + dir + "/polyglot.log\n[Engine]\nOwnBook = true\n");
  EngineSession uci({dir + "/kestrova.ini"}, dir, polyglot);
  EngineSession xboard({}, makeTempDir());
  uci.send("xboard\nprotover 2\n");
  ASSERT_TRUE(uci.waitFor("feature done=1", 10000)) << uci.out();
  // Five seconds a side on polyglot's clock, the same before every move, so
  // that the game takes a few seconds; the xboard side searches to depth 3.
  uci.send("new\nnopost\nlevel 0 0:05 0\ntime 500\notim 500\ngo\n");
  xboard.send("new\nnopost\nsd 3\nforce\n");

  const std::regex uciMove(R"(move ([a-h][1-8][a-h][1-8][nbrq]?)\n)");
  const std::regex xboardMove(R"(\d+\. \.\.\. ([a-h][1-8][a-h][1-8][nbrq]?)\n)");
  const std::regex resultLine(R"((1-0|0-1|1/2-1/2) \{[^}]+\}\n)");
  std::string result;
  int plies = 0;
  while (result.empty() && plies < 600) {
    std::smatch m;
    // Polyglot's move; meanwhile the xboard side may announce that its own
    // last move ended the game.
    bool moved = false;
    std::string polyglotMove;
    for (int waited = 0; !moved && result.empty() && waited < 20000; waited += 50) {
      // The match points into the line, so the move is copied out while the line lives.
      std::string line = uci.readLine(50);
      if (std::regex_match(line, m, uciMove)) {
        polyglotMove = m[1].str();
        moved = true;
      }
      std::string announced = xboard.readLine(0);
      if (std::regex_match(announced, resultLine)) result = announced;
      ASSERT_TRUE(announced.empty() || !result.empty()) << announced;
    }
    if (!result.empty()) break;
    ASSERT_TRUE(moved) << "no move from polyglot after " << plies << " plies";
    xboard.send(polyglotMove + "\n");
    if (plies++ == 0) xboard.send("go\n");  // from now on it answers every move
    std::string line = xboard.readLine(20000);
    if (std::regex_match(line, resultLine)) {
      result = line;
      break;
    }
    ASSERT_TRUE(std::regex_match(line, m, xboardMove)) << "after " << plies << " plies: " << line;
    uci.send("time 500\notim 500\nusermove " + m[1].str() + "\n");
    ++plies;
  }
  ASSERT_FALSE(result.empty()) << "no result after " << plies << " plies";
  std::printf("%d plies: %s", plies, result.c_str());
  EXPECT_GT(plies, 10);
  uci.send("quit\n");
  xboard.send("quit\n");
  EXPECT_EQ(uci.wait(10000), 0);
  EXPECT_EQ(xboard.wait(10000), 0);
  // Every move of either side was legal for the other.
  EXPECT_EQ(xboard.err(), "");
  EXPECT_EQ(xboard.out().find("UNKNOWN COMMAND"), std::string::npos);
  EXPECT_EQ(uci.out().find("Illegal"), std::string::npos) << uci.out();
  // The engine was driven the way UCI interfaces drive it, and said nothing
  // but book moves in its info strings.
  std::ifstream logFile(dir + "/polyglot.log");
  std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  for (const char *sent : {"Adapter->Engine: uci\n", "Adapter->Engine: isready\n",
                           "Adapter->Engine: ucinewgame\n", "Adapter->Engine: position startpos moves ",
                           "Adapter->Engine: go wtime ", "Engine->Adapter: bestmove "}) {
    EXPECT_NE(log.find(sent), std::string::npos) << sent;
  }
  std::smatch other;
  EXPECT_FALSE(std::regex_search(log, other, std::regex("info string (?!book move)"))) << other.str(0);
}

}  // namespace
