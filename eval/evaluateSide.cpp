#include "eval/eval.h"
#include "movegen/movegen.h"

namespace {

// Units of non-pawn material; the lone-minor rule and the king terms of
// evaluate read the total.
constexpr int minorUnits = 1;
constexpr int rookUnits = 2;
constexpr int queenUnits = 4;

// The weights, each for one square, pawn or piece. Every piece's square in
// the enemy king's zone that it attacks:
constexpr int kingZoneWeight = 16;
// A pawn: one of its capture squares that an own pawn stands on, and a free
// square ahead of it (a pinned pawn's only where it stays on the pin line).
constexpr int pawnGuardWeight = 4;
constexpr int pawnStepWeight = 8;
// Taken off a pawn with no enemy pawn ahead on its file and no own pawn
// beside it or diagonally behind it.
constexpr int openUnguardedPawnPenalty = 33;
// A square a free slider attacks, and one on a pinned slider's pin line.
constexpr int queenSquareWeight = 1;
constexpr int bishopSquareWeight = 8;
constexpr int rookSquareWeight = 4;
constexpr int pinLineSquareWeight = 1;
// The whole score of a side with one minor piece and no pawns.
constexpr int lonePieceScore = -200;

// A pinned slider moves along its pin line when its kind moves along lines
// of that kind: the codes of rooks and queens have the straightMover bit,
// those of bishops and queens the diagonalMover bit, and each mask pairs one
// of them with the line relation code of a pin line (pinLineMobility).
constexpr int straightMover = 2;
constexpr int diagonalMover = 1;
static_assert((rook & straightMover) && (queen & straightMover) && !(bishop & straightMover));
static_assert((bishop & diagonalMover) && (queen & diagonalMover) && !(rook & diagonalMover));
constexpr int rankPinMoves = sameRank | straightMover;
constexpr int filePinMoves = sameFile | straightMover;
constexpr int diagPinMoves = sameDiag | diagonalMover;
constexpr int antiDiagPinMoves = sameAntiDiag | diagonalMover;

// One pawn's terms before the open-file ones.
inline int pawnWeight(int side, int square, Bitboard occupancy, Bitboard ownPawns, Bitboard pinned,
                      Bitboard kingZone) {
  int w = pawnRankBonus[side][square];
  const Bitboard attacked = pawnCaptureTargets[side][square] & occupancy;
  const Bitboard free = pawnStepTargets[side][square] & ~occupancy;
  w += kingZoneWeight * popCount(attacked & kingZone);
  if (pinned & squareMask[square]) {
    // A pinned pawn keeps only the advance that stays on the pin line.
    if (free && lineRelation(kingSquare[side], square) == sameFile) w += pawnStepWeight;
  } else {
    w += pawnGuardWeight * popCount(attacked & ownPawns);
    if (free) w += pawnStepWeight;
  }
  return w;
}

// The bonuses of pawnRankTable summed over a set of pawns ranked from their
// own side: 1 on the third rank, and from the fourth rank on 8 doubled once
// more on each rank. With each rank's count in its own byte, one
// multiplication adds up the fourth to the eighth rank's counts, each
// doubled as often as its rank lies above the fourth, in the top byte: no
// byte of the product passes 8 * 31, so none carries into the next.
static_assert(pawnRankTable[0] == 0 && pawnRankTable[1] == 0 && pawnRankTable[2] == 1);
static_assert(pawnRankTable[3] == 8 && pawnRankTable[4] == 16 && pawnRankTable[5] == 32 &&
              pawnRankTable[6] == 64 && pawnRankTable[7] == 128);
inline int rankBonusSum(Bitboard pawns) {
  Bitboard counts = pawns - ((pawns >> 1) & 0x5555555555555555ull);
  counts = (counts & 0x3333333333333333ull) + ((counts >> 2) & 0x3333333333333333ull);
  counts = (counts + (counts >> 4)) & 0x0f0f0f0f0f0f0f0full;
  constexpr Bitboard doublings = 0x0000000102040810ull;  // 16, 8, 4, 2, 1 in bytes 0-4
  return popCount(pawns & 0x0000000000ff0000ull) + 8 * static_cast<int>((counts * doublings) >> 56);
}

constexpr Bitboard notAFile = ~aFileSquares;
constexpr Bitboard notHFile = ~(aFileSquares << 7);

// The squares behind the set, towards side's own first rank, on the same files.
inline Bitboard fillBehind(int side, Bitboard set) {
  if (side == 0) {
    set |= set >> 8, set |= set >> 16, set |= set >> 32;
    return set >> 8;
  }
  set |= set << 8, set |= set << 16, set |= set << 32;
  return set << 8;
}

// Each pawn's weight as pawnWeight gives it, taken over the whole set at
// once: the capture squares of the pawns as two shifted sets (the tables
// hold the same squares), and only the rare pinned pawns and passed pawns
// one by one. A pawn with no enemy pawn ahead on its file counts
// openUnguardedPawnPenalty less without an own pawn beside it or diagonally
// behind it, and a passed pawn counts its weight twice.
inline int pawnTerms(int side, Bitboard own, Bitboard enemy, Bitboard pinned, Bitboard kingZone) {
  const Bitboard occupancy = own | enemy;
  const Bitboard ownPawns = own & pieceSets[pawn];
  const Bitboard enemyPawns = enemy & pieceSets[pawn];
  const Bitboard freePawns = ownPawns & ~pinned;
  Bitboard westCaptures, eastCaptures, freeWest, freeEast, steps, guarded;
  if (side == 0) {
    westCaptures = (ownPawns << 7) & notHFile, eastCaptures = (ownPawns << 9) & notAFile;
    freeWest = (freePawns << 7) & notHFile, freeEast = (freePawns << 9) & notAFile;
    steps = freePawns << 8;
    guarded = westCaptures | eastCaptures;
  } else {
    westCaptures = (ownPawns >> 9) & notHFile, eastCaptures = (ownPawns >> 7) & notAFile;
    freeWest = (freePawns >> 9) & notHFile, freeEast = (freePawns >> 7) & notAFile;
    steps = freePawns >> 8;
    guarded = westCaptures | eastCaptures;
  }
  guarded |= ((ownPawns << 1) & notAFile) | ((ownPawns >> 1) & notHFile);

  // The rank bonuses (pawnRankBonus), Black's pawns seen from their side by
  // reversing the ranks.
  int score = rankBonusSum(side == 0 ? ownPawns : __builtin_bswap64(ownPawns));
  score += kingZoneWeight *
           (popCount(westCaptures & occupancy & kingZone) + popCount(eastCaptures & occupancy & kingZone));
  score += pawnGuardWeight * (popCount(freeWest & ownPawns) + popCount(freeEast & ownPawns));
  score += pawnStepWeight * popCount(steps & ~occupancy);
  for (Bitboard set = ownPawns & pinned; set;) {
    const int square = popLowestBit(set);
    if ((pawnStepTargets[side][square] & ~occupancy) && lineRelation(kingSquare[side], square) == sameFile)
      score += pawnStepWeight;
  }

  const Bitboard blocked = fillBehind(side, enemyPawns);
  const Bitboard open = ownPawns & ~blocked;
  score -= openUnguardedPawnPenalty * popCount(open & ~guarded);
  const Bitboard spans = blocked | ((blocked << 1) & notAFile) | ((blocked >> 1) & notHFile);
  for (Bitboard set = open & ~spans; set;)
    score += pawnWeight(side, popLowestBit(set), occupancy, ownPawns, pinned, kingZone);
  return score;
}

// A pinned slider moves only along the line to its own king; a bishop on a
// rank or file pin, or a rook on a diagonal one, has no move at all.
int pinLineMobility(int code, int relation, int square, Bitboard occupancy) {
  const int lines = code | relation;
  int mobility = 0;
  if ((lines & rankPinMoves) == rankPinMoves) mobility += popCount(rankAttacks(square, occupancy));
  if ((lines & filePinMoves) == filePinMoves) mobility += popCount(fileAttacks(square, occupancy));
  if ((lines & diagPinMoves) == diagPinMoves) mobility += popCount(diagAttacks(square, occupancy));
  if ((lines & antiDiagPinMoves) == antiDiagPinMoves)
    mobility += popCount(antiDiagAttacks(square, occupancy));
  return mobility;
}

// The side is a constant of each form, which settles every test of it
// when the program is built.
template <int side>
int evaluateSideOf(int &pieceUnits) {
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
    score += kingZoneWeight * popCount(attacks & kingZone) + queenSquareWeight * popCount(attacks);
  }

  // Bishops see through enemy rooks and queens: a pin or skewer on them is
  // worth as much as an open diagonal.
  const Bitboard bishopOccupancy = withoutKing & ~(enemy & (pieceSets[rook] | pieceSets[queen]));
  for (Bitboard set = own & pieceSets[bishop] & ~pinned; set;) {
    const int square = popLowestBit(set);
    units += minorUnits;
    const Bitboard attacks = bishopAttacks(square, bishopOccupancy);
    score += kingZoneWeight * popCount(attacks & kingZone) + bishopSquareWeight * popCount(attacks);
  }

  // Free rooks see through each other, which rewards doubling them.
  const Bitboard freeRooks = ownRooks & ~pinned;
  const Bitboard rookOccupancy = withoutKing & ~enemyQueens & ~freeRooks;
  for (Bitboard set = freeRooks; set;) {
    const int square = popLowestBit(set);
    units += rookUnits;
    const Bitboard attacks = rookAttacks(square, rookOccupancy);
    score += kingZoneWeight * popCount(attacks & kingZone) + rookSquareWeight * popCount(attacks);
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
      score += pinLineSquareWeight *
               pinLineMobility(code, lineRelation(kingSquare[side], square), square, pinnedOccupancy);
    }
  }

  pieceUnits += units;
  // A single minor piece without pawns cannot win.
  if (pieceUnits == 1 && !(own & pieceSets[pawn])) return lonePieceScore;
  return score;
}

}  // namespace

int evaluateSide(int side, int &pieceUnits) {
  return side == 0 ? evaluateSideOf<0>(pieceUnits) : evaluateSideOf<1>(pieceUnits);
}
