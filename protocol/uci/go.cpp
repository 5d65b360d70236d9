#include <cctype>
#include <cstdio>
#include <cstring>

#include "book/book.h"
#include "protocol/uci/uci.h"

namespace {

struct GoCommand {
  int64_t clock[2] = {-1, -1};  // wtime, btime
  int64_t increment[2] = {0, 0};
  int64_t movesToGo = 0;
  int64_t depth = 0;
  int64_t nodes = 0;
  int64_t moveTime = -1;
  int64_t mate = 0;
  bool infinite = false;
  bool ponder = false;
  bool searchMovesGiven = false;
  int searchMoveCount = 0;  // the legal moves after searchmoves
  Move searchMoves[maxMoves];
};

// The search in progress, as the poll sees it.
GoCommand active;
bool pondering = false;  // go ponder, before ponderhit
bool stopAsked = false;
bool quitAsked = false;

// The whole word must be the number; one beyond the range is its nearest
// end.
bool readNumber(const char *word, int64_t &value) {
  int64_t number = 0;
  if (!word || !readSaturatedInt64(word, number) || *word) return false;
  value = number;
  return true;
}

bool isGoKeyword(const char *word) {
  static const char *const keywords[] = {"wtime", "btime",    "winc",     "binc",   "movestogo",   "depth",
                                         "nodes", "movetime", "infinite", "ponder", "searchmoves", "mate"};
  for (const char *keyword : keywords) {
    if (std::strcmp(word, keyword) == 0) return true;
  }
  return false;
}

// The next word of the line when it is one of go's own, else null; the line
// is left as it is, so that the word is read again as the next one.
const char *goKeywordNext(const char *cursor) {
  static char word[16];
  while (*cursor && std::isspace(static_cast<unsigned char>(*cursor))) ++cursor;
  size_t length = 0;
  while (cursor[length] && !std::isspace(static_cast<unsigned char>(cursor[length]))) ++length;
  if (length == 0 || length >= sizeof word) return nullptr;
  std::memcpy(word, cursor, length);
  word[length] = 0;
  return isGoKeyword(word) ? word : nullptr;
}

// Every word of the line; a bad value is reported and left out, so that
// the search still runs and still answers.
GoCommand readGo(char *cursor) {
  GoCommand limits;
  struct Field {
    const char *word;
    int64_t *value;
    bool clock;  // an interface may report an overdrawn clock below zero: it is empty
  } fields[] = {
      {"wtime", &limits.clock[0], true},       {"btime", &limits.clock[1], true},
      {"winc", &limits.increment[0], false},   {"binc", &limits.increment[1], false},
      {"movestogo", &limits.movesToGo, false}, {"depth", &limits.depth, false},
      {"nodes", &limits.nodes, false},         {"movetime", &limits.moveTime, false},
      {"mate", &limits.mate, false},
  };
  while (char *word = nextWord(cursor)) {
    if (std::strcmp(word, "infinite") == 0) {
      limits.infinite = true;
      continue;
    }
    if (std::strcmp(word, "ponder") == 0) {
      limits.ponder = true;
      continue;
    }
    if (std::strcmp(word, "searchmoves") == 0) {
      limits.searchMovesGiven = true;
      // The list runs up to the next word of the command; a word in it that
      // is no legal move here is left out.
      while (!goKeywordNext(cursor)) {
        char *move = nextWord(cursor);
        if (!move) break;
        bool listed = false;
        Move legal = legalUciMove(move);
        for (int i = 0; i < limits.searchMoveCount; ++i) listed |= limits.searchMoves[i] == legal;
        if (!legal)
          uciPrint("info string go: searchmoves %s is not a legal move here, left out", move);
        else if (!listed)
          limits.searchMoves[limits.searchMoveCount++] = legal;
      }
      continue;
    }
    Field *field = nullptr;
    for (Field &f : fields) {
      if (std::strcmp(word, f.word) == 0) field = &f;
    }
    if (!field) {
      uciPrint("info string go: unknown word %s", word);
      continue;
    }
    // A bad value is passed over as well, unless it is the next keyword.
    const char *keyword = goKeywordNext(cursor);
    const char *text = keyword ? keyword : nextWord(cursor);
    int64_t value = 0;
    if (!keyword && readNumber(text, value) && (value >= 0 || field->clock)) {
      *field->value = value < 0 ? 0 : value;
    } else {
      uciPrint("info string go: %s needs a number of 0 or more, not %s", word, text ? text : "nothing");
    }
  }
  return limits;
}

// The search's limits for the side to move: the words of the go, the depth
// setting (-sd), and without any limit the engine's own clock settings, as
// in xboard before any time command. With -sd only a move time takes the
// place of the clock.
SearchLimits searchLimits(const GoCommand &go) {
  SearchLimits limits;
  if (go.depth > 0)
    limits.depth = clampDepth(static_cast<int>(go.depth > maxDepthLimit ? maxDepthLimit : go.depth));
  else if (go.infinite && !fixedDepthMode)
    limits.depth = maxDepthLimit;
  else
    limits.depth = depthSetting;
  limits.infinite = go.infinite;
  limits.ponder = go.ponder;
  if (go.nodes > 0) limits.nodes = static_cast<uint64_t>(go.nodes);
  const int side = sideToMove;
  if (go.moveTime >= 0) {
    limits.moveTimeMs = go.moveTime;
  } else if (!fixedDepthMode && go.clock[side] >= 0) {
    limits.clockMs = clockAfterOverhead(go.clock[side]);
    limits.movesToGo = go.movesToGo <= 0          ? defaultMovesToGo
                       : go.movesToGo < INT64_MAX ? go.movesToGo + 1
                                                  : INT64_MAX;
    limits.incrementMs = go.increment[side];
  } else if (!fixedDepthMode && !go.depth && !go.nodes) {
    limits.clockMs = int64_t{defaultClockCentis} * 10;
  }
  limits.rootMoveCount = go.searchMoveCount;
  for (int i = 0; i < go.searchMoveCount; ++i) limits.rootMoves[i] = go.searchMoves[i];
  limits.lines = linesSetting;
  limits.mateMoves = go.mate > 0 ? static_cast<int>(go.mate > maxPly ? maxPly : go.mate) : 0;
  limits.skillLevel = skillSetting;
  limits.elo = ratedElo();
  limits.humanPace = humanPaceSetting;
  return limits;
}

void formatMoveWord(char *out, Move move) {
  if (move)
    formatMove(move, out);
  else
    std::strcpy(out, "0000");
}

void printBestMove(Move best, Move ponder) {
  char bestText[6], ponderText[6];
  formatMoveWord(bestText, best);
  if (ponder) {
    formatMoveWord(ponderText, ponder);
    uciPrint("bestmove %s ponder %s", bestText, ponderText);
  } else {
    uciPrint("bestmove %s", bestText);
  }
}

// A go infinite or a go ponder whose search has ended by itself waits for
// the line that lets it answer.
bool mustWait() { return !stopAsked && !quitAsked && (active.infinite || pondering); }

void serveLine(char *line) {
  if (firstWordIs(line, "isready")) {
    uciPrint("readyok");
  } else if (firstWordIs(line, "stop")) {
    stopAsked = true;
  } else if (firstWordIs(line, "quit")) {
    quitAsked = true;
  } else if (firstWordIs(line, "ponderhit")) {
    if (pondering) {
      pondering = false;
      ponderHit();
    }
  } else {
    keepForAfterSearch(line);
  }
}

void waitForRelease() {
  char *line;
  while (mustWait()) {
    // Lines kept from before stay kept: only new input can release the search.
    if (!waitUciLine(line)) {
      quitAsked = true;
      return;
    }
    serveLine(line);
  }
}

// The position the book answered last, while no search has come since.
uint64_t bookAnswered = 0;

// The book plays game moves only. A go that asks for more than a move (a
// line or several, a depth, a node count, a mate, a choice among given
// moves, or thinking without end or on the opponent's time) is an analysis,
// and so is every go while the interface says it analyses. Any other go
// asks for a move, a fixed time per move included; but a game moves on
// after every move, so the same position asked again at once (as an
// analyser does once its first answer came) is searched.
bool bookMayAnswer(const GoCommand &go) {
  if (!ownBook || uciAnalyseMode || linesSetting > 1) return false;
  if (go.infinite || go.ponder || go.depth || go.nodes || go.mate || go.searchMovesGiven) return false;
  return fullKey(sideToMove) != bookAnswered;
}

Move chooseUciBookMove(int side) {
  const bool allowed = bookMayAnswer(active);
  bookAnswered = 0;
  Move move = allowed ? takeBookMove(side) : 0;
  if (move) bookAnswered = fullKey(side);
  return move;
}

}  // namespace

int uciPoll() {
  char *line;
  // After stop the lines wait, so that whatever follows is answered after
  // the bestmove.
  while (!stopAsked && !quitAsked && pollUciLine(line)) serveLine(line);
  if (uciInputEnded()) quitAsked = true;
  return stopAsked || quitAsked;
}

bool uciIterationDone(const IterationReport &report) {
  static char pv[maxPly * 6 + 1];
  char *out = pv;
  for (int i = 0; i < report.lineLength; ++i) {
    *out++ = ' ';
    formatMove(report.line[i], out);
    out += std::strlen(out);
  }
  *out = 0;
  // A search for one line says nothing of lines, as interfaces expect.
  char multiPv[24] = "";
  if (linesSetting > 1 || skillSetting < maxSkillLevel || limitStrength)
    std::snprintf(multiPv, sizeof multiPv, " multipv %d", report.lineNumber);
  char score[24];
  int v = report.score;
  if (isMateScore(v))
    std::snprintf(score, sizeof score, "mate %d", mateMoves(v));
  else
    std::snprintf(score, sizeof score, "cp %d", v);
  uint64_t time = report.elapsedMs;
  uint64_t nps = report.nodes * 1000 / (time ? time : 1);
  uciPrint("info depth %d seldepth %d%s score %s%s nodes %llu nps %llu hashfull %d time %llu pv%s",
           report.depth, report.selectiveDepth, multiPv, score, report.lowerBound ? " lowerbound" : "",
           static_cast<unsigned long long>(report.nodes), static_cast<unsigned long long>(nps),
           moveHashPerMille(), static_cast<unsigned long long>(time), pv);
  return false;
}

void uciRootMoveStarted(Move move, int number) {
  char text[6];
  formatMove(move, text);
  uciPrint("info depth %d currmove %s currmovenumber %d", iterationDepth, text, number);
}

void forgetBookAnswer() {
  bookAnswered = 0;
  forgetBookMove();
}

bool uciGo(char *cursor) {
  active = readGo(cursor);
  pondering = active.ponder;
  stopAsked = quitAsked = false;
  const int side = sideToMove;

  Move best = 0, ponder = 0;
  if (startGameSearch(searchLimits(active))) {
    if (Move bookMove = chooseUciBookMove(side)) {
      best = bookMove;
      waitForRelease();
      if (!quitAsked) uciPrint("info string book move");
    } else {
      const SearchResult result = deepenSearch();
      best = result.move, ponder = result.ponderMove;
      waitForRelease();
    }
  } else {
    // No legal move: the game is over, and an analysis still gets its
    // score (mated, or a stalemate's draw); the answer is the null move,
    // when an answer is due.
    uciPrint("info depth 0 score %s", checkersOf(kingSquare[side], side) ? "mate 0" : "cp 0");
    waitForRelease();
  }
  pondering = false;
  // The answer goes out before the helpers are waited for.
  if (!quitAsked) printBestMove(best, ponder);
  collectHelpers();
  return !quitAsked;
}
