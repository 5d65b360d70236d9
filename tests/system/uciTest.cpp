// The UCI front end through pipes: the same program, chosen by a first line
// "uci". Timings vary from run to run, so the figures after nps and time
// are masked; everything else is compared byte for byte.
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "search/search.h"
#include "tests/system/systemTestUtil.h"

namespace {

const std::string handshake = "id name Kestrova " KESTROVA_VERSION
                              "\n"
                              "id author the Kestrova developers\n"
                              "option name Ponder type check default false\n"
                              "option name OwnBook type check default true\n"
                              "option name UCI_AnalyseMode type check default false\n"
                              "option name Threads type spin default 1 min 1 max 128\n"
                              "option name Hash type spin default 48 min 1 max " +
                              std::to_string(hashMbLimit()) +
                              "\n"
                              "option name UCI_Chess960 type check default false\n"
                              "option name MultiPV type spin default 1 min 1 max 500\n"
                              "option name Skill Level type spin default 20 min 0 max 20\n"
                              "option name UCI_LimitStrength type check default false\n"
                              "option name UCI_Elo type spin default 1500 min " +
                              std::to_string(minElo) + " max " + std::to_string(maxElo) +
                              "\n"
                              "option name Human Pace type check default false\n"
                              "option name Move Overhead type spin default 10 min 0 max 5000\n"
                              "option name Clear Hash type button\n"
                              "uciok\n";

// Searches without the book unless a test asks for it.
const std::string noBook = "uci\nsetoption name OwnBook value false\n";

std::string masked(const std::string &out) {
  static const std::regex timing(R"(nps \d+ (hashfull \d+ )?time \d+)");
  return std::regex_replace(out, timing, "nps * $1time *");
}

// A session in an empty directory (no book file) unless one is given.
struct Uci {
  explicit Uci(const std::string &dir = makeTempDir(), const std::vector<std::string> &args = {})
      : engine(args, dir) {}
  // Everything up to and including the next bestmove line.
  std::string untilBestMove(int timeoutMs = 20000) {
    std::string text;
    for (;;) {
      std::string line = engine.readLine(timeoutMs);
      text += line;
      if (line.empty() || line.rfind("bestmove ", 0) == 0) return text;
    }
  }
  // Lines that arrive within the time; none may be a bestmove.
  std::string linesWithin(int ms) {
    std::string text;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
              .count());
      if (left <= 0) return text;
      text += engine.readLine(left);
    }
  }
  int quit() {
    engine.send("quit\n");
    return engine.wait(10000);
  }
  EngineSession engine;
};

std::string lastLineStarting(const std::string &text, const std::string &prefix) {
  std::string found;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    std::string line = text.substr(start, nl - start);
    if (line.rfind(prefix, 0) == 0) found = line;
  }
  return found;
}

uint64_t numberAfter(const std::string &line, const std::string &word) {
  size_t at = line.find(" " + word + " ");
  return at == std::string::npos ? 0 : std::stoull(line.substr(at + word.size() + 2));
}

const std::regex infoLine(
    R"(info depth \d+ seldepth \d+ score (cp -?\d+|mate -?\d+) nodes \d+ nps \d+ hashfull \d+ time \d+ pv( [a-h][1-8][a-h][1-8][nbrq]?)+\n)");

TEST(Uci, HandshakeAndTheChoiceOfProtocol) {
  EngineRun run = runEngine({}, "uci\nisready\nucinewgame\nisready\nquit\n");
  EXPECT_EQ(run.out, handshake + "readyok\nreadyok\n");
  EXPECT_EQ(run.status, 0);
  // Blanks and a carriage return around the first word still choose UCI.
  run = runEngine({}, " uci \r\nquit\n");
  EXPECT_EQ(run.out, handshake);
  // Only the first line chooses: later the word is unknown to xboard.
  run = runEngine({}, "xboard\nuci\nquit\n");
  EXPECT_EQ(run.out, featureLine + unknown("uci\n"));
}

// An interface may set options before the handshake (scid's games do:
// setoption, then uci, then isready): a first line that only UCI has opens
// a UCI session, and is carried out in it.
// Such an interface may wait for the engine's first line before it sends
// uci, so the session begins with a line of its own.
TEST(Uci, AFirstLineOnlyUciHasOpensAUciSession) {
  const std::string opened = "info string Kestrova " KESTROVA_VERSION " speaks UCI\n";
  struct Case {
    std::string input, out;
  } cases[] = {
      {"setoption name Ponder value false\nuci\nisready\n", opened + handshake + "readyok\n"},
      {"isready\nuci\n", opened + "readyok\n" + handshake},
      {"ucinewgame\nisready\n", opened + "readyok\n"},
      {"debug on\nisready\n", opened + "readyok\n"},
      {"setoption name Threads value 0\n",
       opened + "info string Bad thread count \"0\": 1 to 128 (1 kept)\n"},
      {"position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1\ngo depth 1\n",
       opened + "info depth 1 seldepth 4 score mate 1 nodes * time * pv a1a8\nbestmove a1a8\n"},
      // xboard never sends these first; its sessions stay as they were.
      {"xboard\nisready\n", featureLine + unknown("isready\n")},
      {"uci now\n", unknown("uci now\n")},
  };
  static const std::regex figures(R"(nodes \d+ nps \d+ hashfull \d+ time \d+)");
  for (const Case &c : cases) {
    EngineRun run = runEngine({}, c.input + "quit\n", makeTempDir());
    EXPECT_EQ(std::regex_replace(run.out, figures, "nodes * time *"), c.out) << c.input;
    EXPECT_EQ(run.status, 0) << c.input;
  }
  // A first line longer than the xboard reader's buffer: the rest of it
  // still belongs to it, and the game is the same as after a handshake.
  const std::string longLine =
      "position startpos moves" + std::string(60, ' ') +
      " e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 c6b8 d2d4 b8d7 "
      "c3c4 c7c6 c4b5 a6b5 b1c3 c8b7 c1g5 b5b4 c3b1 h7h6 g5h4 c6c5 d4e5 f6e4 h4e7 d8e7 e5d6 e7f6 b1d2 e4d6 "
      "d2c4 d6c4 b3c4 d7b6 f3e5 a8e8 c4f7 f8f7 e5f7 e8e1 d1e1 g8f7 e1e3 f6g5 e3g5 h6g5\ngo depth 4\nquit\n";
  EngineRun first = runEngine({}, longLine, makeTempDir());
  EngineRun afterHandshake = runEngine({}, "uci\n" + longLine, makeTempDir());
  EXPECT_NE(first.out.find("bestmove "), std::string::npos) << first.out;
  EXPECT_EQ(first.out.substr(0, opened.size()), opened);
  EXPECT_EQ(handshake + std::regex_replace(first.out.substr(opened.size()), figures, ""),
            std::regex_replace(afterHandshake.out, figures, ""));
}

// Every option the handshake lists takes its own default, its name in any
// letter case, without a word in reply.
TEST(Uci, EveryListedOptionTakesItsDefault) {
  static const std::regex option(R"(option name (.+) type \w+ default (\S+).*)");
  std::string input = "uci\n";
  int options = 0;
  for (std::sregex_iterator it(handshake.begin(), handshake.end(), option), end; it != end; ++it, ++options) {
    std::string lower = (*it)[1];
    for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    input += "setoption name " + (*it)[1].str() + " value " + (*it)[2].str() + "\n";
    input += "setoption name " + lower + " value " + (*it)[2].str() + "\n";
  }
  ASSERT_GT(options, 0);
  EngineRun run = runEngine({}, input + "isready\nquit\n");
  EXPECT_EQ(run.out, handshake + "readyok\n");
  EXPECT_EQ(run.status, 0);
}

TEST(Uci, FixedDepthSearchPrintsEveryIterationThenTheMove) {
  Uci uci;
  uci.engine.send(noBook + "position startpos moves e2e4 e7e5 g1f3\ngo depth 5\n");
  std::string out = uci.untilBestMove();
  ASSERT_EQ(out.substr(0, handshake.size()), handshake);
  std::string search = out.substr(handshake.size());
  std::smatch m;
  int depth = 0;
  std::string rest = search, firstMove, secondMove;
  while (std::regex_search(rest, m, infoLine) && m.position(0) == 0) {
    ++depth;
    EXPECT_EQ(m.str(0).rfind("info depth " + std::to_string(depth) + " ", 0), 0u) << m.str(0);
    std::string pv = m.str(0).substr(m.str(0).find(" pv ") + 4);
    firstMove = pv.substr(0, pv.find_first_of(" \n"));
    secondMove = pv.size() > 6 ? pv.substr(pv.find(' ') + 1, 4) : "";
    rest = m.suffix();
  }
  EXPECT_EQ(depth, 5) << search;
  EXPECT_EQ(rest, "bestmove " + firstMove + " ponder " + secondMove + "\n") << search;
  EXPECT_EQ(uci.quit(), 0);
}

// The moves are played as game moves: the result is exactly the position
// the FEN gives, with its castling rights and en-passant square, so the
// same search follows from both.
TEST(Uci, MoveListsWithCastlingEnPassantAndPromotion) {
  struct Case {
    const char *moves, *fen;
  } cases[] = {
      {"startpos moves e2e4 d7d5 e4e5 f7f5 e5f6 b8c6 f6g7 c8e6 g7h8q d8d7 g1f3 e8c8 f1e2 a7a6 e1g1",
       "fen 2kr1bnQ/1ppqp2p/p1n1b3/3p4/8/5N2/PPPPBPPP/RNBQ1RK1 b - - 1 8"},
      {"startpos moves e2e4 g8f6 e4e5 d7d5",
       "fen rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3"},
      {"fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1c1 e8g8", "fen r4rk1/8/8/8/8/8/8/2KR3R w - - 2 2"},
  };
  for (const Case &c : cases) {
    std::string results[2];
    int i = 0;
    for (const char *position : {c.moves, c.fen}) {
      Uci uci;
      uci.engine.send(noBook + "position " + position + "\ngo depth 4\n");
      results[i++] = masked(uci.untilBestMove());
      EXPECT_EQ(uci.quit(), 0);
    }
    EXPECT_NE(results[0].find("bestmove"), std::string::npos) << results[0];
    EXPECT_EQ(results[0], results[1]) << c.moves;
  }
}

// Under UCI_Chess960 castling is king takes own rook, also where the king
// stays on g1 or steps one file; the position reached is the FEN's.
TEST(Uci, Chess960MoveListsWithCastling) {
  const std::string chess960 = noBook + "setoption name UCI_Chess960 value true\n";
  struct Case {
    const char *moves, *fen;
  } cases[] = {
      {"fen 1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1 moves f1g1 f8b8",
       "fen 2kr2r1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1 w - - 2 2"},
      {"fen rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w KQkq - 0 1 moves b1a1 b8h8",
       "fen r4rk1/pppppppp/8/8/8/8/PPPPPPPP/2KR3R w - - 2 2"},
      {"startpos moves e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1h1 e8h8",
       "fen rnbq1rk1/pppp1ppp/5n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 w - - 6 5"},
  };
  for (const Case &c : cases) {
    std::string results[2];
    int i = 0;
    for (const char *position : {c.moves, c.fen}) {
      Uci uci;
      uci.engine.send(chess960 + "position " + position + "\ngo depth 4\n");
      results[i++] = masked(uci.untilBestMove());
      EXPECT_EQ(uci.quit(), 0);
    }
    EXPECT_NE(results[0].find("bestmove"), std::string::npos) << results[0];
    EXPECT_EQ(results[0].find("illegal"), std::string::npos) << results[0];
    EXPECT_EQ(results[0], results[1]) << c.moves;
  }
  // The king's own move is not castling there.
  EngineRun run =
      runEngine({}, chess960 + "position startpos moves e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1g1\nquit\n");
  EXPECT_NE(run.out.find("info string illegal move e1g1, nothing changed\n"), std::string::npos) << run.out;
}

// Black is a queen down, but after eight plies of shuffling kings the king
// step to g8 brings a position for the third time: the search scores it a
// draw. Without that history the same position is lost.
TEST(Uci, RepetitionThroughTheMoveListIsADraw) {
  const std::string fen = "position fen 7k/8/8/8/8/8/8/1Q4K1 b - - 0 1";
  Uci uci;
  uci.engine.send(noBook + fen + " moves h8g8 g1h1 g8h8 h1g1 h8g8 g1h1 g8h8 h1g1\ngo depth 6\n");
  std::string out = uci.untilBestMove();
  EXPECT_EQ(lastLineStarting(out, "bestmove"), "bestmove h8g8") << out;
  EXPECT_NE(lastLineStarting(out, "info depth 6").find(" score cp 0 "), std::string::npos) << out;
  uci.engine.send(fen + "\ngo depth 6\n");
  out = uci.untilBestMove();
  std::string last = lastLineStarting(out, "info depth 6");
  ASSERT_NE(last.find(" score cp "), std::string::npos) << out;
  EXPECT_LT(std::stoi(last.substr(last.find(" score cp ") + 10)), -800) << last;
  EXPECT_EQ(uci.quit(), 0);
}

TEST(Uci, ScoresMatesAndPositionsWithoutMoves) {
  struct Case {
    const char *fen, *score, *bestMove;
  } cases[] = {
      {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", "mate 1", "bestmove a1a8"},
      {"k7/8/1K6/8/8/8/8/7R b - - 0 1", "mate -1", "bestmove a8b8 ponder h1h8"},  // the one legal move
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "mate 0", "bestmove 0000"},              // mated
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "cp 0", "bestmove 0000"},                // stalemate
  };
  for (const Case &c : cases) {
    Uci uci;
    uci.engine.send(noBook + "position fen " + c.fen + "\ngo depth 3\n");
    std::string out = uci.untilBestMove().substr(handshake.size());
    EXPECT_EQ(lastLineStarting(out, "bestmove"), c.bestMove) << c.fen;
    if (std::string(c.bestMove) == "bestmove 0000") {
      // A finished game: its result as the score, before the null move.
      EXPECT_EQ(out, std::string("info depth 0 score ") + c.score + "\n" + c.bestMove + "\n");
    } else {
      EXPECT_NE(lastLineStarting(out, "info depth").find(std::string(" score ") + c.score + " "),
                std::string::npos)
          << out;
    }
    EXPECT_EQ(uci.quit(), 0);
  }
  // An analysis of a finished game has its score at once; the answer still
  // waits for stop.
  Uci uci;
  uci.engine.send(noBook + "position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\ngo infinite\n");
  ASSERT_TRUE(uci.engine.waitFor("info depth 0 score mate 0\n", 10000)) << uci.engine.out();
  EXPECT_EQ(uci.linesWithin(500), handshake + "info depth 0 score mate 0\n");
  uci.engine.send("stop\n");
  EXPECT_EQ(uci.untilBestMove(10000), "bestmove 0000\n");
  EXPECT_EQ(uci.quit(), 0);
}

// After ucinewgame a search owes nothing to the ones before it (hash
// tables, killers, history, the last best move): it goes node for node as
// in a fresh process.
TEST(Uci, UcinewgameStartsAfresh) {
  const std::string later = "position startpos moves d2d4 g8f6 c2c4 e7e6 b1c3\ngo depth 7\n";
  Uci fresh;
  fresh.engine.send(noBook + later);
  const std::string expected = masked(fresh.untilBestMove());
  EXPECT_EQ(fresh.quit(), 0);
  Uci used;
  used.engine.send(noBook + "position startpos moves d2d4 g8f6 c2c4\ngo depth 8\n");
  used.untilBestMove();
  used.engine.send("ucinewgame\n" + later);
  EXPECT_EQ(handshake + masked(used.untilBestMove()), expected);
  EXPECT_EQ(used.quit(), 0);
}

// Each refusal is one line, and afterwards the engine searches exactly as
// it would have without the bad line: same moves, same node counts (the
// search tables that game moves advance were put back as well).
// A FEN's castling rights that the position cannot have are dropped and
// named, once, when the FEN is read; sound rights say nothing.
TEST(Uci, DroppedCastlingRightsAreNamed) {
  const std::string fen = "position fen 4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1";
  EngineRun run = runEngine({},
                            noBook + fen + "\n" + fen +
                                " moves e1e2\nposition fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\n" +
                                "setoption name UCI_Chess960 value true\n" +
                                "position fen 1r2k1r1/8/8/8/8/8/8/R3K2R w KQkqB - 0 1\nposition fen "
                                "4k3/8/8/8/8/8/8/4K2R w Kkq - 0 1 "
                                "moves e1c1\nquit\n",
                            makeTempDir());
  EXPECT_EQ(run.out.substr(handshake.size()),
            "info string castling rights dropped: Qkq\n"
            "info string castling rights dropped: B\n"
            "info string illegal move e1c1, nothing changed\n");
  EXPECT_EQ(run.status, 0);
}

TEST(Uci, BadInputGetsOneLineAndChangesNothing) {
  const std::string eloRange = std::to_string(minElo) + " to " + std::to_string(maxElo);
  struct Case {
    std::string line, reply;
  } cases[] = {
      {"position startpos moves g8f6 e2e4", "info string illegal move g8f6, nothing changed"},
      {"position startpos moves e2e4 e7e5 g1f3 b8c6 e1g1", "info string illegal move e1g1, nothing changed"},
      {"position fen 8/4P1k1/8/8/8/8/8/4K3 w - - 0 1 moves e7e8",
       "info string illegal move e7e8, nothing changed"},
      {"position startpos moves e2e4 O-O", "info string illegal move O-O, nothing changed"},
      {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w - - 0 1",
       "info string illegal position, nothing changed: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w - - 0 "
       "1"},
      {"position fen 4k3/8/8/8/8/8/4R3/4K3 w - - 0 1",
       "info string illegal position, nothing changed: 4k3/8/8/8/8/8/4R3/4K3 w - - 0 1"},
      {"position fen", "info string position fen needs a FEN"},
      {"position", "info string position needs startpos or fen"},
      {"position somewhere", "info string position needs startpos or fen, not somewhere"},
      {"position startpos e2e4", "info string position: expected moves, not e2e4"},
      {"dance", "info string unknown command: dance"},
      {"setoption name Hashes value 64", "info string unknown option: Hashes"},
      {"setoption name Hash value 0",
       "info string Bad hash size \"0\": 1 to " + std::to_string(hashMbLimit()) + " MB (48 kept)"},
      {"setoption name Threads value 0", "info string Bad thread count \"0\": 1 to 128 (1 kept)"},
      {"setoption name Threads value 2x", "info string Bad thread count \"2x\": 1 to 128 (1 kept)"},
      {"setoption name Threads", "info string Bad thread count \"\": 1 to 128 (1 kept)"},
      // Every spin refuses a value past either of its listed bounds.
      {"setoption name Threads value 129", "info string Bad thread count \"129\": 1 to 128 (1 kept)"},
      {"setoption name MultiPV value 0", "info string Bad line count \"0\": 1 to 500 (1 kept)"},
      {"setoption name MultiPV value 501", "info string Bad line count \"501\": 1 to 500 (1 kept)"},
      {"setoption name Skill Level value -1", "info string Bad skill level \"-1\": 0 to 20 (20 kept)"},
      {"setoption name Skill Level value 21", "info string Bad skill level \"21\": 0 to 20 (20 kept)"},
      {"setoption name UCI_Elo value " + std::to_string(minElo - 1),
       "info string Bad rating \"" + std::to_string(minElo - 1) + "\": " + eloRange + " (1500 kept)"},
      {"setoption name UCI_Elo value " + std::to_string(maxElo + 1),
       "info string Bad rating \"" + std::to_string(maxElo + 1) + "\": " + eloRange + " (1500 kept)"},
      {"setoption name Move Overhead value -1",
       "info string Bad move overhead \"-1\": 0 to 5000 ms (10 kept)"},
      {"setoption name Move Overhead value 5001",
       "info string Bad move overhead \"5001\": 0 to 5000 ms (10 kept)"},
      {"setoption name Ponder value perhaps", "info string option Ponder needs the value true or false"},
      {"setoption value 3", "info string setoption needs name"},
  };
  const std::string before = noBook + "position startpos moves d2d4 d7d5 c2c4\n";
  const std::string after = "go depth 5\n";
  Uci reference;
  reference.engine.send(before + after);
  const std::string expected = masked(reference.untilBestMove());
  EXPECT_EQ(reference.quit(), 0);
  for (const Case &c : cases) {
    Uci uci;
    uci.engine.send(before + c.line + "\n" + after);
    std::string out = masked(uci.untilBestMove());
    std::string reply = c.reply + "\n";
    ASSERT_EQ(out.substr(handshake.size(), reply.size()), reply) << c.line;
    EXPECT_EQ(out.substr(0, handshake.size()) + out.substr(handshake.size() + reply.size()), expected)
        << c.line;
    EXPECT_EQ(uci.quit(), 0);
  }
}

TEST(Uci, BadGoValuesAreReportedAndTheSearchStillAnswers) {
  Uci uci;
  uci.engine.send(noBook + "go depth x nodes -4 sideways movetime 100\n");
  std::string out = uci.untilBestMove().substr(handshake.size());
  const std::string reports =
      "info string go: depth needs a number of 0 or more, not x\n"
      "info string go: nodes needs a number of 0 or more, not -4\n"
      "info string go: unknown word sideways\n"
      "info depth 1 ";
  EXPECT_EQ(out.substr(0, reports.size()), reports) << out;
  // No position was given: the start position, White to move.
  EXPECT_TRUE(
      std::regex_match(lastLineStarting(out, "bestmove"), std::regex("bestmove [a-h][12][a-h][34].*")))
      << out;
  // An overdrawn clock is an empty one, not an unknown one: the search
  // answers after its first iterations (its limits of nothing are read back
  // in-process, tests/protocol/searchLimitsTest.cpp).
  uci.engine.send("go wtime -20 btime 5000\n");
  out = uci.untilBestMove(10000);
  EXPECT_EQ(out.find("info string"), std::string::npos) << out;
  EXPECT_NE(lastLineStarting(out, "bestmove"), "") << out;
  EXPECT_EQ(uci.quit(), 0);
}

// Clocks and increments as large as an interface can write: the budget is
// large, never wrapped to nothing. A one-second clock keeps its hard limit
// of three tenths whatever the increment, so the search runs until then; a
// clock beyond any game runs until it is stopped.
TEST(Uci, HugeClocksGiveALargeBudget) {
  Uci uci;
  uci.engine.send(noBook + "go wtime 1000 btime 1000 winc 9223372036854775807 binc 9223372036854775807\n");
  auto start = std::chrono::steady_clock::now();
  std::string out = uci.untilBestMove(10000);
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_NE(lastLineStarting(out, "bestmove"), "") << out;
  EXPECT_GE(took.count(), 250) << out;
  EXPECT_EQ(out.find("info string"), std::string::npos) << out;
  for (const char *go : {"go wtime 4000000000000000000 btime 4000000000000000000 winc 1 binc 1",
                         "go wtime 99999999999999999999 btime 1"}) {
    uci.engine.send(std::string(go) + "\n");
    out = uci.linesWithin(500);
    EXPECT_EQ(out.find("bestmove"), std::string::npos) << go << "\n" << out;
    EXPECT_EQ(out.find("info string"), std::string::npos) << go << "\n" << out;
    uci.engine.send("stop\n");
    EXPECT_NE(lastLineStarting(uci.untilBestMove(5000), "bestmove"), "") << go;
  }
  // Shared out over endless moves to go, the clock gives a move nothing
  // beyond its first iteration.
  uci.engine.send("go wtime 1000 btime 1000 movestogo 9223372036854775807\n");
  out = uci.untilBestMove(5000);
  EXPECT_NE(lastLineStarting(out, "bestmove"), "") << out;
  EXPECT_EQ(out.find("info string"), std::string::npos) << out;
  EXPECT_EQ(uci.quit(), 0);
}

TEST(Uci, IsreadyDuringASearchIsAnsweredAtOnceAndTheSearchGoesOn) {
  Uci uci;
  uci.engine.send(noBook + "go infinite\n");
  ASSERT_TRUE(uci.engine.waitFor("info depth 5 ", 10000));
  uci.engine.send("isready\n");
  ASSERT_TRUE(uci.engine.waitFor("readyok\n", 10000));
  size_t ready = uci.engine.out().find("readyok\n");
  // The search went on: further iterations came after readyok.
  auto wentOn = [&] { return uci.engine.out().find("info depth", ready) != std::string::npos; };
  while (!wentOn() && !uci.engine.readLine(20000).empty()) {
  }
  EXPECT_TRUE(wentOn()) << uci.engine.out();
  EXPECT_EQ(uci.engine.out().find("bestmove"), std::string::npos);
  uci.engine.send("stop\n");
  std::string tail = uci.untilBestMove(10000);
  EXPECT_NE(lastLineStarting(tail, "bestmove"), "") << tail;
  EXPECT_EQ(uci.quit(), 0);
}

// A search that has ended by itself (a mate in one is found at once) still
// waits for stop, or for ponderhit.
TEST(Uci, InfiniteAndPonderSearchesAnswerOnlyWhenReleased) {
  const std::string mateInOne = "position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1\n";
  for (const char *go : {"go infinite", "go ponder wtime 1000 btime 1000"}) {
    Uci uci;
    uci.engine.send(noBook + mateInOne + go + "\n");
    ASSERT_TRUE(uci.engine.waitFor("score mate 1", 10000)) << uci.engine.out();
    const std::string early = uci.linesWithin(700);
    EXPECT_EQ(uci.engine.out().find("bestmove"), std::string::npos) << go << early;
    uci.engine.send(std::string(go).find("ponder") != std::string::npos ? "ponderhit\n" : "stop\n");
    EXPECT_EQ(lastLineStarting(uci.untilBestMove(10000), "bestmove"), "bestmove a1a8") << go;
    // One bestmove per go: a late stop is answered by nothing.
    uci.engine.send("stop\nisready\n");
    EXPECT_EQ(uci.engine.readLine(10000), "readyok\n");
    EXPECT_EQ(uci.quit(), 0);
  }
}

// After ponderhit the clock of the go rules: 2 s leave a soft limit of
// 62 ms and a hard one of 400 ms, counted from the go.
TEST(Uci, PonderhitTurnsThePonderSearchIntoATimedOne) {
  Uci uci;
  uci.engine.send(noBook + "position startpos moves e2e4\ngo ponder wtime 2000 btime 2000\n");
  std::string early = uci.linesWithin(600);
  EXPECT_EQ(early.find("bestmove"), std::string::npos) << early;
  uci.engine.send("ponderhit\n");
  std::string out = uci.untilBestMove(10000);
  EXPECT_NE(lastLineStarting(out, "bestmove"), "") << out;
  EXPECT_EQ(uci.quit(), 0);
}

// The move time is spent, and the search then ends by itself (the limits it
// sets are read back in-process, tests/protocol/searchLimitsTest.cpp): a
// machine's load can only lengthen the time taken.
TEST(Uci, MovetimeIsSpentAndNodesAreABudget) {
  Uci uci;
  uci.engine.send(noBook + "go movetime 300\n");
  auto start = std::chrono::steady_clock::now();
  std::string out = uci.untilBestMove(20000);
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_NE(lastLineStarting(out, "bestmove"), "") << out;
  EXPECT_GE(took.count(), 290);

  // The budget is checked every 2,048 full-width nodes; a first iteration
  // always completes.
  for (uint64_t budget : {1ull, 50000ull}) {
    uci.engine.send("position startpos moves g1f3\ngo nodes " + std::to_string(budget) + "\n");
    out = uci.untilBestMove(10000);
    std::string last = lastLineStarting(out, "info depth");
    EXPECT_NE(lastLineStarting(out, "bestmove"), "") << out;
    if (budget == 1) {
      EXPECT_EQ(last.rfind("info depth 1 ", 0), 0u) << out;
    }
    EXPECT_LT(numberAfter(last, "nodes"), budget + 40000) << out;
  }
  EXPECT_EQ(uci.quit(), 0);
}

// Lines other than isready, stop, ponderhit and quit wait for the search
// and are then carried out in order.
TEST(Uci, CommandsDuringASearchRunAfterIt) {
  Uci uci;
  uci.engine.send(noBook + "go infinite\n");
  ASSERT_TRUE(uci.engine.waitFor("info depth 3 ", 10000));
  uci.engine.send("position startpos moves e2e4\ngo depth 2\nstop\n");
  std::string first = uci.untilBestMove(3000);
  std::string second = uci.untilBestMove(5000);
  EXPECT_NE(lastLineStarting(first, "bestmove"), "") << first;
  // The second search is Black's reply to e2e4, at depth 2.
  EXPECT_TRUE(
      std::regex_match(second, std::regex("info depth 1 [^\n]*\ninfo depth 2 [^\n]*\n"
                                          "bestmove [a-h][78][a-h][1-8] ponder [a-h][1-8][a-h][1-8]\n")))
      << second;
  // A kept go infinite that ends by itself (a mate in one) waits for new
  // input, while the lines kept after it wait their turn.
  uci.engine.send("go infinite\n");
  ASSERT_TRUE(uci.engine.waitFor("info depth 3 ", 10000));
  uci.engine.send(
      "position fen 7k/8/6K1/8/8/8/8/R7 w - - 0 1\ngo infinite\nsetoption name Ponder value nil\nstop\n");
  EXPECT_NE(lastLineStarting(uci.untilBestMove(3000), "bestmove"), "");
  std::string mate = uci.linesWithin(500);
  EXPECT_EQ(mate.find("bestmove"), std::string::npos) << mate;
  uci.engine.send("stop\n");
  EXPECT_EQ(lastLineStarting(uci.untilBestMove(3000), "bestmove"), "bestmove a1a8");
  EXPECT_EQ(uci.engine.readLine(3000), "info string option Ponder needs the value true or false\n");
  EXPECT_EQ(uci.quit(), 0);
}

TEST(Uci, EndOfInputEndsTheProgramDuringASearch) {
  for (const char *go : {"go infinite", "go ponder", "go depth 40"}) {
    Uci uci;
    uci.engine.send(noBook + go + "\n");
    ASSERT_TRUE(uci.engine.waitFor("info depth 2 ", 10000));
    uci.engine.closeInput();
    EXPECT_EQ(uci.engine.wait(3000), 0) << go;
  }
}

TEST(Uci, BookMovesWhileTheGameFollowsALine) {
  const std::string book =
      "[White \"Kestrova 5.2.3\"]\n[Black \"Someone\"]\n\n1.e4 e5 2.Nf3 Nc6 *\n\n"
      "[White \"Someone\"]\n[Black \"Kestrova 5.2.3\"]\n\n1.d4 Nf6 2.c4 e6 *\n\n";
  const std::string bookMove = "info string book move\nbestmove ";
  Uci uci(dirWithBook(book));
  uci.engine.send("uci\nposition startpos\ngo wtime 1000 btime 1000\n");
  EXPECT_EQ(uci.untilBestMove(), handshake + bookMove + "e2e4\n");
  uci.engine.send("position startpos moves e2e4 e7e5\ngo wtime 1000 btime 1000\n");
  EXPECT_EQ(uci.untilBestMove(), bookMove + "g1f3\n");
  // A reply outside the line ends it; the other colour's line still lives.
  uci.engine.send("position startpos moves e2e4 d7d5\ngo depth 2\n");
  EXPECT_TRUE(std::regex_search(uci.untilBestMove(), infoLine));
  uci.engine.send("position startpos moves d2d4 g8f6 c2c4\ngo movetime 1000\n");
  EXPECT_EQ(uci.untilBestMove(), bookMove + "e7e6\n");
  // A new set-up from the start brings back every line.
  uci.engine.send("position startpos moves e2e4 e7e5\ngo wtime 1000 btime 1000\n");
  EXPECT_EQ(uci.untilBestMove(), bookMove + "g1f3\n");
  // From a FEN, even of the start position, the book is out (as after setboard).
  uci.engine.send("position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\ngo depth 1\n");
  EXPECT_TRUE(std::regex_search(uci.untilBestMove(), infoLine));
  uci.engine.send("setoption name OwnBook value false\nposition startpos\ngo depth 1\n");
  EXPECT_TRUE(std::regex_search(uci.untilBestMove(), infoLine));
  EXPECT_EQ(uci.quit(), 0);
  EXPECT_EQ(uci.engine.err(), "");
}

// The book plays game moves only: a go that asks for more than a move,
// or comes while the interface analyses, is searched, and so is a position
// asked for again right after the book answered it.
TEST(Uci, TheBookAnswersOnlyAGameMove) {
  // White's line 1.e4 e5; Black's 1.e4 c5.
  const std::string book =
      "[White \"Kestrova\"]\n[Black \"Someone\"]\n\n1.e4 e5 *\n\n"
      "[White \"Someone\"]\n[Black \"Kestrova\"]\n\n1.e4 c5 *\n\n";
  const std::string dir = dirWithBook(book);
  const std::string afterE4 = "position startpos moves e2e4\n";
  struct Case {
    std::string input;
    std::string moves;  // the answers allowed (the book's when it answers)
    bool book;
  } cases[] = {
      {afterE4 + "go wtime 1000 btime 1000", "c7c5", true},
      {afterE4 + "go movetime 200", "c7c5", true},
      {afterE4 + "go movetime 500 searchmoves e7e5 d7d5", "e7e5 d7d5", false},
      {"position startpos\ngo depth 5 searchmoves a2a3", "a2a3", false},
      {afterE4 + "go depth 3", "", false},
      {afterE4 + "go nodes 20000", "", false},
      {afterE4 + "go mate 1 movetime 200", "", false},
      {afterE4 + "go infinite\nstop", "", false},
      {afterE4 + "go ponder\nstop", "", false},
      {"setoption name MultiPV value 3\n" + afterE4 + "go movetime 200", "", false},
      {"setoption name UCI_AnalyseMode value true\n" + afterE4 + "go movetime 200", "", false},
      {"setoption name UCI_AnalyseMode value true\nsetoption name UCI_AnalyseMode value false\n" + afterE4 +
           "go movetime 200",
       "c7c5", true},
  };
  static const std::regex bestMove(R"(bestmove (\S+))");
  for (const Case &c : cases) {
    Uci uci(dir);
    uci.engine.send("uci\n" + c.input + "\n");
    const std::string out = uci.untilBestMove().substr(handshake.size());
    std::smatch played;
    ASSERT_TRUE(std::regex_search(out, played, bestMove)) << c.input << "\n" << out;
    EXPECT_EQ(out.find("info string book move") != std::string::npos, c.book) << c.input << "\n" << out;
    EXPECT_EQ(std::regex_search(out, std::regex(" pv [a-h][1-8]")), !c.book) << c.input << "\n" << out;
    if (!c.moves.empty()) {
      EXPECT_NE(c.moves.find(played[1].str()), std::string::npos) << c.input << "\n" << out;
    }
    EXPECT_EQ(uci.quit(), 0);
  }
  // An analyser that asks again once its first answer came gets lines; a
  // new game starts afresh.
  Uci uci(dir);
  uci.engine.send("uci\n" + afterE4 + "go movetime 100\n");
  EXPECT_EQ(uci.untilBestMove().substr(handshake.size()), "info string book move\nbestmove c7c5\n");
  uci.engine.send(afterE4 + "go movetime 300\n");
  std::string again = uci.untilBestMove();
  EXPECT_TRUE(std::regex_search(again, infoLine)) << again;
  EXPECT_EQ(again.find("book move"), std::string::npos) << again;
  uci.engine.send("ucinewgame\n" + afterE4 + "go movetime 100\n");
  EXPECT_EQ(uci.untilBestMove(), "info string book move\nbestmove c7c5\n");
  // The README's example: three lines to depth 8.
  uci.engine.send("setoption name MultiPV value 3\nposition startpos\ngo depth 8\n");
  const std::string lines = uci.untilBestMove();
  for (int k = 1; k <= 3; ++k) {
    const std::regex line("info depth 8 [^\n]* multipv " + std::to_string(k) + " [^\n]* pv [a-h][1-8]");
    EXPECT_TRUE(std::regex_search(lines, line)) << k << "\n" << lines;
  }
  EXPECT_EQ(uci.quit(), 0);
}

// -sd fixes the depth for UCI too, whatever the clock says.
TEST(Uci, CommandLineDepthAppliesToUci) {
  Uci uci(makeTempDir(), {"-sd", "3"});
  uci.engine.send(noBook + "go wtime 100000 btime 100000\n");
  std::string out = uci.untilBestMove();
  EXPECT_NE(lastLineStarting(out, "info depth").rfind("info depth 3 ", 0), std::string::npos) << out;
  EXPECT_EQ(out.find("info depth 4 "), std::string::npos) << out;
  EXPECT_EQ(uci.quit(), 0);
}

}  // namespace
