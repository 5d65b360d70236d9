#include <cstring>
#include <initializer_list>

#include "board/board.h"

uint8_t firstRankAttacks[64][8];
Bitboard aFileAttacks[64][8];
Bitboard fillUpAttacks[64][8];
Bitboard betweenSquares[64][64];
Bitboard diagMask[64];
Bitboard antiDiagMask[64];
Bitboard straightLines[64];
Bitboard diagonalLines[64];
const int32_t knightOffsets[8] = {-17, -10, 6, 15, 17, 10, -6, -15};
const int32_t kingOffsets[8] = {-9, -1, 7, 8, 9, 1, -7, -8};
Bitboard knightTargets[64];
Bitboard kingTargets[64];
Bitboard pawnCaptureTargets[6][64];
Bitboard pawnStepTargets[2][64];
Bitboard pawnFileAhead[2][64];
Bitboard passedPawnSpan[2][64];
Bitboard pawnGuardZone[2][64];
int32_t pawnRankBonus[2][64];
int32_t knightCentreBonus[64];
int32_t kingCentreBonus[64];

namespace {

// A walk stops when the next square would leave the board: off either end,
// or wrapped onto the file opposite the direction of travel.
bool walkLeaves(int next, int step) {
  if (next < 0 || next > 63) return true;
  int file = next & 7;
  if (step == 1 || step == 9 || step == -7) return file == 0;
  if (step == -1 || step == -9 || step == 7) return file == 7;
  return false;
}

Bitboard walkLine(int sq, Bitboard occ, int mode, int stepA, int stepB) {
  Bitboard empty = 0, first = 0, second = 0;
  for (int step : {stepA, stepB}) {
    bool blocked = false;
    for (int next = sq + step; !walkLeaves(next, step); next += step) {
      Bitboard bit = 1ull << next;
      if (!(occ & bit)) {
        if (!blocked) empty |= bit;
        continue;
      }
      if (blocked) {
        second |= bit;
        break;
      }
      first |= bit;
      blocked = true;
    }
  }
  return mode <= 1 ? empty : mode == 2 ? first : second;
}

// The first rank's attacks give the other tables: bit f of the rank is
// square f of the a-file, and the whole a-file on every file.
void buildSliderTables() {
  for (int inner = 0; inner < 64; ++inner) {
    const Bitboard occ = static_cast<Bitboard>(inner) << 1;
    for (int file = 0; file < 8; ++file) {
      const Bitboard rank = rankRay(file, occ, 1) | rankRay(file, occ, 2);
      firstRankAttacks[inner][file] = static_cast<uint8_t>(rank);
      fillUpAttacks[inner][file] = rank * aFileSquares;
      Bitboard alongFile = 0;
      for (int f = 0; f < 8; ++f)
        if (rank >> f & 1) alongFile |= squareMask[8 * f];
      aFileAttacks[inner][file] = alongFile;
    }
  }
}

// Each square sees the other along their common line with nothing else on
// the board; the squares both see lie between them.
void buildBetweenSquares() {
  using Lookup = Bitboard (*)(int, Bitboard);
  static constexpr Lookup lines[4] = {rankAttacks, fileAttacks, diagAttacks, antiDiagAttacks};
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      Bitboard between = 0;
      for (Lookup line : lines)
        if (line(a, 0) & squareMask[b]) between = line(a, squareMask[b]) & line(b, squareMask[a]);
      betweenSquares[a][b] = between;
    }
  }
}

void buildLeaperTable(Bitboard *table, const int32_t *offsets) {
  for (int sq = 0; sq < 64; ++sq) {
    for (int i = 0; i < 8; ++i) {
      int t = sq + offsets[i];
      int fileStep = (t & 7) - (sq & 7);
      if (t >= 0 && t <= 63 && fileStep * fileStep <= 4) table[sq] |= squareMask[t];
    }
  }
}

void buildPawnTables(int side) {
  for (int sq = 0; sq < 64; ++sq) {
    int r = sq >> 3, f = sq & 7;
    pawnRankBonus[side][sq] = pawnRankTable[side == 0 ? r : 7 - r];
    for (int t = 0; t < 64; ++t) {
      int tr = t >> 3, tf = t & 7;
      int fileGap = tf > f ? tf - f : f - tf;
      if (fileGap > 1) continue;
      bool ahead = side == 0 ? tr > r : tr < r;
      if (ahead) {
        passedPawnSpan[side][sq] |= squareMask[t];
        if (tf == f) pawnFileAhead[side][sq] |= squareMask[t];
      } else if (fileGap == 1 && (tr - r) * (tr - r) <= 1) {
        pawnGuardZone[side][sq] |= squareMask[t];
      }
    }
    int s = side == 0 ? sq + 8 : sq - 8;
    if (s < 0 || s > 63) continue;
    pawnStepTargets[side][sq] = squareMask[s];
    if (f > 0) {
      int t = side == 0 ? sq + 7 : sq - 9;
      pawnCaptureTargets[side][sq] |= squareMask[t];
      pawnCaptureTargets[side == 0 ? 4 : 3][sq] |= squareMask[t];
    }
    if (f < 7) {
      int t = side == 0 ? sq + 9 : sq - 7;
      pawnCaptureTargets[side][sq] |= squareMask[t];
      pawnCaptureTargets[side == 0 ? 2 : 5][sq] |= squareMask[t];
    }
  }
}

}  // namespace

Bitboard rankRay(int sq, Bitboard occ, int mode) { return walkLine(sq, occ, mode, 1, -1); }
Bitboard fileRay(int sq, Bitboard occ, int mode) { return walkLine(sq, occ, mode, 8, -8); }
Bitboard diagRay(int sq, Bitboard occ, int mode) { return walkLine(sq, occ, mode, 9, -9); }
Bitboard antiDiagRay(int sq, Bitboard occ, int mode) { return walkLine(sq, occ, mode, -7, 7); }

void initAttackTables() {
  std::memset(pawnCaptureTargets, 0, sizeof pawnCaptureTargets);
  std::memset(pawnStepTargets, 0, sizeof pawnStepTargets);
  std::memset(pawnFileAhead, 0, sizeof pawnFileAhead);
  std::memset(passedPawnSpan, 0, sizeof passedPawnSpan);
  std::memset(pawnGuardZone, 0, sizeof pawnGuardZone);
  for (int sq = 0; sq < 64; ++sq) diagMask[sq] = diagRay(sq, 0, 0) | squareMask[sq];
  for (int sq = 0; sq < 64; ++sq) antiDiagMask[sq] = antiDiagRay(sq, 0, 0) | squareMask[sq];
  for (int sq = 0; sq < 64; ++sq) {
    straightLines[sq] = (Bitboard{0xff} << (sq & 0x38)) | (aFileSquares << (sq & 7));
    diagonalLines[sq] = diagMask[sq] | antiDiagMask[sq];
  }
  setStandardCastling();
  std::memset(kingTargets, 0, sizeof kingTargets);
  std::memset(knightTargets, 0, sizeof knightTargets);
  buildSliderTables();
  initSliderLookups();
  buildBetweenSquares();
  buildLeaperTable(knightTargets, knightOffsets);
  buildLeaperTable(kingTargets, kingOffsets);
  buildPawnTables(0);
  buildPawnTables(1);
}

// Both centre bonuses grow with the number of knight moves from the square:
// a knight's by knightCentreStep for each beyond the first, a king's by
// kingCentreStep for each pair.
constexpr int knightCentreStep = 6;
constexpr int kingCentreStep = 2;

void initWeightTables() {
  for (int sq = 0; sq < 64; ++sq) {
    int k = bitCountByTable(knightTargets[sq]);
    knightCentreBonus[sq] = knightCentreStep * (k - 1);
    kingCentreBonus[sq] = kingCentreStep * (k / 2);
  }
}

void initBoardTables() {
  // The key generator draws from global state, so a second fill would give
  // other keys: build everything once per process.
  static bool built = false;
  if (built) return;
  built = true;
  initZobrist();
  initSquareMask();
  initAttackTables();
  initWeightTables();
}
