#include <cstring>

#include "movegen/movegen.h"

namespace {

bool isFile(char c) { return c >= 'a' && c <= 'h'; }
bool isRank(char c) { return c >= '1' && c <= '8'; }

// What the text says about the move; -1 stands for "not given".
struct MoveText {
  int piece = pawn;
  int from = -1;
  int to = -1;
  int hintFile = -1;
  int hintRank = -1;
  int promotion = 0;
};

// Returns false for text that is no move at all.
bool readMoveText(const char *p, MoveText &m) {
  int colour = 0;
  if (*p >= 'A' && *p <= 'Z') {
    m.piece = pieceCodeOf(*p, colour);
    if (m.piece == noPiece) return false;
    ++p;
  }
  if (*p == 'x') ++p;
  if (isRank(*p)) {
    m.hintRank = *p++ - '1';
    if (*p == 'x') ++p;
  }
  if (!isFile(*p)) return false;
  int file = *p++ - 'a';
  if (*p == 'x') ++p;
  if (isFile(*p)) {
    m.hintFile = file;
    m.hintRank = -1;
    file = *p++ - 'a';
  }
  if (!isRank(*p)) return false;
  int square = file + 8 * (*p++ - '1');
  if (*p < '0') {
    // The end of the text, a blank, a newline or a check sign.
  } else if (*p == '=') {
    m.promotion = pieceCodeOf(p[1], colour);
  } else {
    m.from = square;
    if (!isFile(p[0]) || !isRank(p[1])) return false;
    square = (p[0] - 'a') + 8 * (p[1] - '1');
    m.promotion = pieceCodeOf(p[2], colour);
  }
  m.to = square;
  return true;
}

// Where the rook of a castling word starts: the square of "king takes own rook".
int castlingRookSquare(Move move) {
  return castlingSetUp.paths[moveSide(move)][castlingWing(moveTo(move))].rookFrom;
}

bool matches(Move move, const MoveText &m) {
  if (isCastling(move)) {
    // Read as king takes own rook under the Chess960 rule, and always for a
    // castling whose king does not move two files: the king's own move would
    // name that square or a plain king move. Otherwise as the king's move.
    const bool marked = (move & promotionMask) != 0;
    if ((chess960 || marked) && m.from == moveFrom(move) && m.to == castlingRookSquare(move) && !m.promotion)
      return true;
    if (marked) return false;
  }
  if (moveTo(move) != m.to) return false;
  if (m.from >= 0 ? moveFrom(move) != m.from : movePiece(move) != m.piece) return false;
  if (m.hintFile >= 0 && (moveFrom(move) & 7) != m.hintFile) return false;
  if (m.hintRank >= 0 && (moveFrom(move) >> 3) != m.hintRank) return false;
  return m.promotion == 0 || movePromotion(move) == m.promotion;
}

MoveTextResult matchText(char *text, int side, Move &move, bool generate) {
  move = 0;
  int wing = -1;  // of the castling the text names
  if (std::strncmp(text, "O-O-O", 5) == 0) {
    std::strcpy(text, side ? "Kc8" : "Kc1");
    wing = 0;
  } else if (std::strncmp(text, "O-O", 3) == 0) {
    std::strcpy(text, side ? "Kg8" : "Kg1");
    wing = 1;
  }
  MoveText m;
  if (!readMoveText(text, m)) return moveTextNotAMove;
  if (side == sideToMove) {
    if (generate) generateMoves(checkersOf(kingSquare[side], side), side, 0);
    Move castling = 0;
    for (int i = 0; i < moveCount[0]; ++i) {
      const Move listed = moveLists[0][i];
      if (matches(listed, m)) move = listed;
      if (wing >= 0 && isCastling(listed) && castlingWing(moveTo(listed)) == wing) castling = listed;
    }
    // A legal castling wins over the king's move that the text became.
    if (castling) move = castling;
  }
  return move ? moveTextFound : moveTextNoLegalMove;
}

}  // namespace

MoveTextResult matchMoveText(char *text, int side, Move &move) { return matchText(text, side, move, true); }

MoveTextResult matchListedMoveText(char *text, int side, Move &move) {
  return matchText(text, side, move, false);
}

void formatMove(Move move, char *out) {
  int from = moveFrom(move), to = moveTo(move);
  int promotion = movePiece(move) == pawn ? movePromotion(move) : noPiece;
  if (isCastling(move) && (chess960 || (move & promotionMask))) to = castlingRookSquare(move);
  *out++ = static_cast<char>('a' + (from & 7));
  *out++ = static_cast<char>('1' + (from >> 3));
  *out++ = static_cast<char>('a' + (to & 7));
  *out++ = static_cast<char>('1' + (to >> 3));
  if (promotion) *out++ = static_cast<char>(pieceLetters[promotion] + 32);
  *out = 0;
}
