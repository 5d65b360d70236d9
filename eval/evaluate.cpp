#include "board/board.h"
#include "eval/eval.h"

constinit thread_local int evalCount = 0;

namespace {

// A king is drawn to the centre as the opponent's pieces come off: its
// kingCentreBonus counts once against kingCentreMostUnits units of pieces
// and once more for each unit fewer, down to kingCentreFewestUnits; against
// more, or against at most one minor piece, the term is off.
constexpr int kingCentreFewestUnits = 2;
constexpr int kingCentreMostUnits = 5;

}  // namespace

int evaluate(int side) {
  int whiteUnits = 0;
  int blackUnits = 0;
  int white = evaluateSide(0, whiteUnits);
  int black = evaluateSide(1, blackUnits);
  ++evalCount;
  if (blackUnits >= kingCentreFewestUnits && blackUnits <= kingCentreMostUnits)
    white += kingCentreBonus[kingSquare[0]] * (kingCentreMostUnits + 1 - blackUnits);
  if (whiteUnits >= kingCentreFewestUnits && whiteUnits <= kingCentreMostUnits)
    black += kingCentreBonus[kingSquare[1]] * (kingCentreMostUnits + 1 - whiteUnits);
  return side == 0 ? white - black : black - white;
}
