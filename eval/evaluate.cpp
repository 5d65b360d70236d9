#include "board/board.h"
#include "eval/eval.h"

constinit thread_local int evalCount = 0;

int evaluate(int side) {
  int whiteUnits = 0;
  int blackUnits = 0;
  int white = evaluateSide(0, whiteUnits);
  int black = evaluateSide(1, blackUnits);
  ++evalCount;
  // A king is drawn to the centre as the opponent's pieces come off; against
  // six units or more, or against at most one minor piece, the term is off.
  if (blackUnits >= 2 && blackUnits <= 5) white += kingCentreBonus[kingSquare[0]] * (6 - blackUnits);
  if (whiteUnits >= 2 && whiteUnits <= 5) black += kingCentreBonus[kingSquare[1]] * (6 - whiteUnits);
  return side == 0 ? white - black : black - white;
}
