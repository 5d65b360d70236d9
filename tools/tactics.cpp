// kestrova-tactics [FILE [MILLISECONDS]]: searches every position of an EPD
// tactics suite for about the given time and counts the positions where the
// engine plays one of the best moves ("bm", in SAN). A strength figure for
// changes of the search or the evaluation.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/board.h"
#include "search/search.h"

namespace {

// The best moves of a line: the words between "bm " and the next ';'.
std::string bestMoves(const std::string &line) {
  size_t start = line.find(" bm ");
  if (start == std::string::npos) return "";
  start += 4;
  size_t end = line.find(';', start);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The move a SAN text names in the position, or 0.
Move moveOfText(const char *fen, const std::string &san) {
  setupFen(fen);
  char text[lineBufferSize] = {};
  std::strncpy(text, san.c_str(), lineBufferSize - 1);
  Move move = 0;
  matchMoveText(text, sideToMove, move);
  return move;
}

}  // namespace

int main(int argc, char **argv) {
  const char *file = argc > 1 ? argv[1] : "tests/data/wac.epd";
  int milliseconds = argc > 2 ? std::atoi(argv[2]) : 1000;
  std::FILE *suite = std::fopen(file, "r");
  if (!suite) {
    std::fprintf(stderr, "cannot read %s\n", file);
    return 2;
  }
  initBoardTables();
  // The soft limit is a 32nd of the clock; an iteration past it is stopped.
  SearchLimits limits;
  limits.clockMs = int64_t{milliseconds * 32 / 10} * 10;
  int solved = 0, total = 0;
  char buffer[1024];
  while (std::fgets(buffer, sizeof buffer, suite)) {
    std::string line = buffer;
    if (line.empty() || line[0] == '#') continue;
    std::string best = bestMoves(line);
    if (best.empty()) continue;
    size_t idStart = line.find("id \"");
    std::string id = idStart == std::string::npos
                         ? std::to_string(total + 1)
                         : line.substr(idStart + 4, line.find('"', idStart + 4) - idStart - 4);
    std::string fen = line.substr(0, line.find(" bm "));
    if (!setupFen(fen.c_str())) {
      std::printf("%s refused\n", id.c_str());
      continue;
    }
    ++total;
    const Move played = findMove(limits).move;
    char playedText[8];
    formatMove(played, playedText);
    bool hit = false;
    for (size_t start = 0; start < best.size();) {
      size_t end = best.find(' ', start);
      std::string san = best.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!san.empty() && moveOfText(fen.c_str(), san) == played) hit = true;
      start = end == std::string::npos ? best.size() : end + 1;
    }
    solved += hit;
    std::printf("%-8s %s %-6s bm %s\n", id.c_str(), hit ? "ok  " : "miss", playedText, best.c_str());
  }
  std::fclose(suite);
  std::printf("solved %d of %d at %d ms\n", solved, total, milliseconds);
  return 0;
}
