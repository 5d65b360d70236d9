// The web page's game review, run by the engine's own thread between its
// searches, as the review replays games on the engine's board. The page's
// worker hands over the game's PGN and, once the engine has searched every
// position, what each search found (kestrovaReviewInput); the command lines
// "review replay" and "review annotate" then answer with one line each,
// "review replay {...}" and "review annotate {...}" in JSON. Built only for
// the browser.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "protocol/uci/uci.h"
#include "review/annotate.h"

namespace {

std::mutex givenMutex;
std::string givenPgn, givenReports;

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string list(const std::vector<std::string> &words) {
  std::string out = "[";
  for (size_t k = 0; k < words.size(); ++k) out += (k ? "," : "") + quoted(words[k]);
  return out + "]";
}

// The text's first game, read and replayed; false with the reason.
bool readGame(const std::string &pgn, PgnGame &game, ReplayedGame &replayed, std::string &error) {
  const std::vector<PgnSpan> spans = splitGames(pgn);
  if (spans.empty()) {
    error = "no game in the text";
    return false;
  }
  const std::string_view text = std::string_view(pgn).substr(spans[0].begin, spans[0].end - spans[0].begin);
  return parseGame(text, game, error) && replayGame(game, replayed, error);
}

// A line a search: "cp 35 e2e4 e7e5 ..." or "mate -3 ...", the score from
// the side to move's point of view as the engine printed it.
bool readReports(const std::string &text, std::vector<EngineReport> &reports, std::string &error) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string kind;
    EngineReport report;
    if (!(words >> kind >> report.score) || (kind != "cp" && kind != "mate")) {
      error = "a search's report is not \"cp N ...\" or \"mate N ...\": " + line;
      return false;
    }
    report.isMate = kind == "mate";
    for (std::string move; words >> move;) report.line.push_back(move);
    reports.push_back(std::move(report));
  }
  return true;
}

std::string replayJson(const PgnGame &game, const ReplayedGame &replayed) {
  std::vector<std::string> sans;
  for (const PgnMove &move : game.line.moves) sans.push_back(move.san);
  return "{\"ok\":true,\"fen\":" + quoted(replayed.fen) +
         ",\"chess960\":" + (replayed.chess960 ? "true" : "false") +
         ",\"startPly\":" + std::to_string(startPly(game)) + ",\"moves\":" + list(replayed.uciMoves) +
         ",\"sans\":" + list(sans) + ",\"finalCheckmate\":" + (replayed.finalCheckmate ? "true" : "false") +
         ",\"finalStalemate\":" + (replayed.finalStalemate ? "true" : "false") + "}";
}

std::string annotateJson(PgnGame &game, const ReplayedGame &replayed,
                         const std::vector<EngineReport> &reports) {
  const std::vector<PositionAnalysis> positions = analysePositions(game, replayed, reports);
  if (positions.size() != game.line.moves.size() + 1) {
    return "{\"ok\":false,\"error\":" +
           quoted(std::to_string(reports.size()) + " searches for a game of " +
                  std::to_string(game.line.moves.size()) + " moves") +
           "}";
  }
  const GameReview review = reviewGame(game, positions);
  std::string out = "{\"ok\":true,\"positions\":[";
  for (size_t k = 0; k < positions.size(); ++k) {
    const Evaluation &e = positions[k].evaluation;
    out += std::string(k ? "," : "") + "{\"eval\":" + quoted(formatEvaluation(e)) +
           ",\"mate\":" + (e.isMate ? "true" : "false") + ",\"value\":" + std::to_string(e.value) +
           ",\"matedSide\":" + std::to_string(e.matedSide) + ",\"white\":" + number(winPercent(e, 0)) +
           ",\"bestLine\":" + list(positions[k].bestLine) + "}";
  }
  out += "],\"moves\":[";
  for (size_t k = 0; k < review.verdicts.size(); ++k) {
    const MoveVerdict &v = review.verdicts[k];
    out += std::string(k ? "," : "") + "{\"judgement\":" + quoted(judgementName(v.judgement)) +
           ",\"nag\":" + std::to_string(judgementNag(v.judgement)) + ",\"winLoss\":" + number(v.winLoss) +
           ",\"centipawnLoss\":" + std::to_string(v.centipawnLoss) + ",\"accuracy\":" + number(v.accuracy) +
           "}";
  }
  out += "],\"sides\":[";
  for (int side = 0; side < 2; ++side) {
    const SideSummary &s = review.sides[side];
    out += std::string(side ? "," : "") + "{\"moves\":" + std::to_string(s.moves) +
           ",\"inaccuracies\":" + std::to_string(s.inaccuracies) +
           ",\"mistakes\":" + std::to_string(s.mistakes) + ",\"blunders\":" + std::to_string(s.blunders) +
           ",\"averageCentipawnLoss\":" + number(s.averageCentipawnLoss) +
           ",\"accuracy\":" + number(s.accuracy) + ",\"text\":" + quoted(formatSummary(s, side)) + "}";
  }
  return out + "],\"pgn\":" + quoted(writeGame(game)) + "}";
}

bool reviewCommand(const char *word, char *cursor) {
  if (std::strcmp(word, "review") != 0) return false;
  const char *step = nextWord(cursor);
  const std::string what = step ? step : "";
  std::string pgn, reportText;
  {
    const std::lock_guard<std::mutex> lock(givenMutex);
    pgn = givenPgn;
    reportText = givenReports;
  }
  // The replay sets up positions on the engine's board, and its variant.
  const bool wasChess960 = chess960;
  PgnGame game;
  ReplayedGame replayed;
  std::vector<EngineReport> reports;
  std::string error, json;
  if (what != "replay" && what != "annotate") {
    json = "{\"ok\":false,\"error\":" + quoted("review replay or review annotate, not review " + what) + "}";
  } else if (!readGame(pgn, game, replayed, error) ||
             (what == "annotate" && !readReports(reportText, reports, error))) {
    json = "{\"ok\":false,\"error\":" + quoted(error) + "}";
  } else {
    json = what == "replay" ? replayJson(game, replayed) : annotateJson(game, replayed, reports);
  }
  chess960 = wasChess960;
  forgetUciGame();
  const std::string line = "review " + what + " " + json + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  return true;
}

}  // namespace

// Called by the worker, from its own thread, before it sends the line
// "review replay" or "review annotate".
extern "C" EMSCRIPTEN_KEEPALIVE void kestrovaReviewInput(const char *pgn, const char *reports) {
  {
    const std::lock_guard<std::mutex> lock(givenMutex);
    givenPgn = pgn ? pgn : "";
    givenReports = reports ? reports : "";
  }
  setExtraUciCommand(reviewCommand);
}
