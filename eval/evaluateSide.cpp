#include "eval/eval.h"
#include "movegen/movegen.h"

namespace {

// Units of non-pawn material; the lone-minor rule and the king terms of
// evaluate read the total.
constexpr int minorUnits = 1;
constexpr int rookUnits = 2;
constexpr int queenUnits = 4;

constexpr int kingZoneWeight = 16;
constexpr int lonePieceScore = -200;

int pawnTerms(int side, Bitboard own, Bitboard enemy, Bitboard pinned, Bitboard kingZone) {
  const Bitboard occupancy = own | enemy;
  const Bitboard ownPawns = own & pieceSets[pawn];
  const Bitboard enemyPawns = enemy & pieceSets[pawn];
  int score = 0;
  for (Bitboard set = ownPawns; set;) {
    const int square = popLowestBit(set);
    int w = pawnRankBonus[side][square];
    const Bitboard attacked = pawnCaptureTargets[side][square] & occupancy;
    const Bitboard free = pawnStepTargets[side][square] & ~occupancy;
    w += kingZoneWeight * popCount(attacked & kingZone);
    if (pinned & squareMask[square]) {
      // A pinned pawn keeps only the advance that stays on the pin line.
      if (free && lineRelation(kingSquare[side], square) == sameFile) w += 8;
    } else {
      w += 4 * popCount(attacked & ownPawns);
      if (free) w += 8;
    }
    if (!(pawnFileAhead[side][square] & enemyPawns)) {
      if (!(passedPawnSpan[side][square] & enemyPawns)) w *= 2;
      if (!(pawnGuardZone[side][square] & ownPawns)) w -= 33;
    }
    score += w;
  }
  return score;
}

// A pinned slider moves only along the line to its own king; a bishop on a
// rank or file pin, or a rook on a diagonal one, has no move at all.
int pinLineMobility(int code, int relation, int square, Bitboard occupancy) {
  const int lines = code | relation;
  int mobility = 0;
  if ((lines & 0x0a) == 0x0a) mobility += popCount(rankAttacks(square, occupancy));
  if ((lines & 0x12) == 0x12) mobility += popCount(fileAttacks(square, occupancy));
  if ((lines & 0x21) == 0x21) mobility += popCount(diagAttacks(square, occupancy));
  if ((lines & 0x41) == 0x41) mobility += popCount(antiDiagAttacks(square, occupancy));
  return mobility;
}

}  // namespace

int evaluateSide(int side, int &pieceUnits) {
  const int enemySide = side ^ 1;
  const Bitboard own = sideSets[side];
  const Bitboard enemy = sideSets[enemySide];
  const Bitboard kingZone = kingTargets[kingSquare[enemySide]];
  const Bitboard pinned = pinnedSet(kingSquare[side], enemySide);
  const Bitboard enemyQueens = enemy & pieceSets[queen];
  const Bitboard ownRooks = own & pieceSets[rook];

  // The sliders look through the enemy king, so that the squares behind it
  // count as attacked.
  const Bitboard withoutKing = (own | enemy) & ~squareMask[kingSquare[enemySide]];
  int units = 0;

  int score = pawnTerms(side, own, enemy, pinned, kingZone);

  for (Bitboard set = own & pieceSets[knight]; set;) {
    const int square = popLowestBit(set);
    units += minorUnits;
    score += kingZoneWeight * popCount(knightTargets[square] & kingZone);
    if (!(pinned & squareMask[square])) score += knightCentreBonus[square];
  }

  for (Bitboard set = own & pieceSets[queen] & ~pinned; set;) {
    const int square = popLowestBit(set);
    units += queenUnits;
    const Bitboard attacks = queenAttacks(square, withoutKing);
    score += kingZoneWeight * popCount(attacks & kingZone) + popCount(attacks);
  }

  // Bishops see through enemy rooks and queens: a pin or skewer on them is
  // worth as much as an open diagonal.
  const Bitboard bishopOccupancy = withoutKing & ~(enemy & (pieceSets[rook] | pieceSets[queen]));
  for (Bitboard set = own & pieceSets[bishop] & ~pinned; set;) {
    const int square = popLowestBit(set);
    units += minorUnits;
    const Bitboard attacks = bishopAttacks(square, bishopOccupancy);
    score += kingZoneWeight * popCount(attacks & kingZone) + 8 * popCount(attacks);
  }

  // Free rooks see through each other, which rewards doubling them.
  const Bitboard freeRooks = ownRooks & ~pinned;
  const Bitboard rookOccupancy = withoutKing & ~enemyQueens & ~freeRooks;
  for (Bitboard set = freeRooks; set;) {
    const int square = popLowestBit(set);
    units += rookUnits;
    const Bitboard attacks = rookAttacks(square, rookOccupancy);
    score += kingZoneWeight * popCount(attacks & kingZone) + 4 * popCount(attacks);
  }

  const Bitboard pinnedSliders = pinned & (pieceSets[bishop] | pieceSets[rook] | pieceSets[queen]);
  if (pinnedSliders) {
    const Bitboard pinnedOccupancy = withoutKing & ~enemyQueens;
    for (Bitboard set = pinnedSliders; set;) {
      const int square = popLowestBit(set);
      const Bitboard mask = squareMask[square];
      int code;
      Bitboard reach;
      if (pieceSets[bishop] & mask) {
        code = bishop;
        units += minorUnits;
        reach = bishopAttacks(square, pinnedOccupancy);
      } else if (pieceSets[rook] & mask) {
        code = rook;
        units += rookUnits;
        reach = rookAttacks(square, pinnedOccupancy);
      } else {
        code = queen;
        units += queenUnits;
        reach = queenAttacks(square, pinnedOccupancy);
      }
      score += kingZoneWeight * popCount(reach & kingZone);
      score += pinLineMobility(code, lineRelation(kingSquare[side], square), square, pinnedOccupancy);
    }
  }

  pieceUnits += units;
  // A single minor piece without pawns cannot win.
  if (pieceUnits == 1 && !(own & pieceSets[pawn])) return lonePieceScore;
  return score;
}
