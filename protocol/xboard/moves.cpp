#include <cstdio>

#include "protocol/xboard/xboard.h"

int parseMove(char *text, int side, Move *slot) {
  switch (matchGameMoveText(text, side, *slot)) {
    case moveTextNotAMove:
      return resultNone;
    case moveTextNoLegalMove:
      std::fprintf(stderr, "Illegal move: %s\n", text);
      return resultNone;
    case moveTextFound:
      break;
  }
  return announceResult(playGameMove(*slot));
}

// In Chess960 a castling is written O-O or O-O-O: its coordinates may be
// a plain king move's, or none that xboard reads as castling.
void printMove(Move move) {
  if (chess960 && isCastling(move)) {
    std::printf("%s", castlingWing(moveTo(move)) ? "O-O" : "O-O-O");
    return;
  }
  char text[6];
  formatMove(move, text);
  std::printf("%s", text);
}

void printPrincipalLine() {
  for (int i = 0; i < principalLength[0]; ++i) {
    printMove(principalLine[0][i]);
    std::printf(" ");
  }
}
