// Evaluation: the static positional score of the position, without material.
// The search adds materialScore with the sign of the side to move
// (sideMaterial).
#pragma once

#include <cstdint>

#include "board/board.h"

extern constinit thread_local int evalCount;  // calls of evaluate by this thread since thinking began

// Score of one side's pawns, mobility, king-zone attacks and special cases;
// adds the side's non-pawn units (knight/bishop 1, rook 2, queen 4).
int evaluateSide(int side, int &pieceUnits);

// Both sides with the king centralisation term, from the view of side.
int evaluate(int side);

// The material balance from the view of side, which the search adds to
// evaluate's score.
inline int sideMaterial(int side) { return side ? -materialScore : materialScore; }
