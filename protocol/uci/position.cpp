#include <cstring>

#include "book/book.h"
#include "protocol/uci/uci.h"

namespace {

// Everything a "position" command changes, so that a refused one can put it
// all back: the position (its castling set-up with it, which a refused FEN
// may have replaced) with its key history, the book's live lines, and the
// search tables that every game move advances.
struct GameState {
  PositionWords position;
  uint64_t keys[keyHistorySize];
  int lineSide[bookRows];
  int count[2];
  int active, over;
  Move killers[killerRows];
  int history[historySize];
};
GameState saved;

void saveGame() {
  saved.position = savePosition();
  std::memcpy(saved.keys, keyHistory, sizeof saved.keys);
  std::memcpy(saved.lineSide, bookLineSide, sizeof saved.lineSide);
  std::memcpy(saved.count, bookCount, sizeof saved.count);
  saved.active = bookActive, saved.over = gameOver;
  std::memcpy(saved.killers, killerMoves, sizeof saved.killers);
  std::memcpy(saved.history, historyCounts, sizeof saved.history);
}

void restoreGame() {
  restorePosition(saved.position);
  std::memcpy(keyHistory, saved.keys, sizeof saved.keys);
  std::memcpy(bookLineSide, saved.lineSide, sizeof saved.lineSide);
  std::memcpy(bookCount, saved.count, sizeof saved.count);
  bookActive = saved.active, gameOver = saved.over;
  std::memcpy(killerMoves, saved.killers, sizeof saved.killers);
  std::memcpy(historyCounts, saved.history, sizeof saved.history);
}

int loadedLineSide[bookRows];
int loadedCount[2];

// The game on the board as the interface last gave it: its starting point
// ("startpos" or the FEN) and its moves, one blank between them. Interfaces
// resend the whole game before every move; when the new list extends this
// one, only the new moves are played.
constexpr size_t textSize = 1 << 20;
char gameBase[textSize];
char gameMoves[textSize];
bool gameKnown = false;

// Silent in UCI: a book line that cannot be read only ends there.
int playBookMove(char *text, int side, Move *slot) {
  if (matchGameMoveText(text, side, *slot) != moveTextFound) return resultNone;
  return playGameMove(*slot);
}

bool setUpBase(const char *base) {
  if (std::strcmp(base, "startpos") != 0) return setUpGame(base);
  setUpBookStart(loadedLineSide, loadedCount);
  return true;
}

// Appends word to text with one blank before it, unless text is empty.
bool appendWord(char *text, const char *word) {
  size_t used = std::strlen(text), length = std::strlen(word);
  if (used + length + 2 > textSize) return false;
  if (used) text[used++] = ' ';
  std::memcpy(text + used, word, length + 1);
  return true;
}

bool refuse(const char *what, const char *detail) {
  uciPrint("info string %s%s", what, detail);
  return false;
}

bool readPosition(char *cursor, char *base, char *moves) {
  base[0] = moves[0] = 0;
  char *word = nextWord(cursor);
  if (!word) return refuse("position needs startpos or fen", "");
  if (std::strcmp(word, "startpos") == 0) {
    std::strcpy(base, "startpos");
    word = nextWord(cursor);
  } else if (std::strcmp(word, "fen") == 0) {
    while ((word = nextWord(cursor)) && std::strcmp(word, "moves") != 0) {
      if (!appendWord(base, word)) return refuse("position: FEN too long", "");
    }
    if (!base[0]) return refuse("position fen needs a FEN", "");
  } else {
    return refuse("position needs startpos or fen, not ", word);
  }
  if (word && std::strcmp(word, "moves") != 0) return refuse("position: expected moves, not ", word);
  while (word && (word = nextWord(cursor))) {
    if (!appendWord(moves, word)) return refuse("position: move list too long", "");
  }
  return true;
}

}  // namespace

// The legal move whose coordinate form is exactly the text (so a promotion
// needs its letter, and castling is the king's move).
Move legalUciMove(const char *text) {
  size_t length = std::strlen(text);
  if (length != 4 && length != 5) return 0;
  int side = sideToMove;
  generateMoves(checkersOf(kingSquare[side], side), side, 0);
  char formatted[6];
  for (int i = 0; i < moveCount[0]; ++i) {
    formatMove(moveLists[0][i], formatted);
    if (std::strcmp(formatted, text) == 0) return moveLists[0][i];
  }
  return 0;
}

void keepLoadedBook() {
  std::memcpy(loadedLineSide, bookLineSide, sizeof loadedLineSide);
  std::memcpy(loadedCount, bookCount, sizeof loadedCount);
}

void loadUciBook() {
  loadGameBook(playBookMove);
  keepLoadedBook();
  gameOver = 0;
  std::strcpy(gameBase, "startpos");
  gameMoves[0] = 0;
  gameKnown = true;
}

void forgetUciGame() { gameKnown = false; }

void uciPosition(char *cursor) {
  static char base[textSize], moves[textSize];
  if (!readPosition(cursor, base, moves)) return;

  // Only the moves after the recorded game's are new when it is a prefix.
  const char *toPlay = moves;
  size_t known = std::strlen(gameMoves);
  bool extends = gameKnown && std::strcmp(base, gameBase) == 0 &&
                 std::strncmp(moves, gameMoves, known) == 0 &&
                 (known == 0 || moves[known] == 0 || moves[known] == ' ');
  saveGame();
  if (extends) {
    toPlay = moves + known;
  } else if (!setUpBase(base)) {
    restoreGame();
    uciPrint("info string illegal position, nothing changed: %s", base);
    return;
  }
  static char list[textSize];
  std::strcpy(list, toPlay);
  char *next = list;
  while (char *word = nextWord(next)) {
    Move move = legalUciMove(word);
    if (!move) {
      restoreGame();
      uciPrint("info string illegal move %s, nothing changed", word);
      return;
    }
    playGameMove(move);
  }
  std::strcpy(gameBase, base);
  std::strcpy(gameMoves, moves);
  gameKnown = true;
  // Said once, when the FEN is read: an interface that shows it can tell
  // its user why castling is not offered.
  if (!extends && droppedCastlingLetters[0])
    uciPrint("info string castling rights dropped: %s", droppedCastlingLetters);
}
