// Board model: square sets, the one global position, Zobrist keys and the
// precomputed attack and mask tables. Everything here is a static table
// filled once at start-up and read directly by the other subsystems.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#if KESTROVA_PEXT && defined(__BMI2__)
#include <immintrin.h>
#endif

using Bitboard = uint64_t;

// ---------------------------------------------------------------------------
// Square sets and bit tables
// Square = rank * 8 + file; a1 = 0, h1 = 7, a8 = 56, h8 = 63. Sets are
// enumerated lowest square first, which fixes the order of every move list.

extern Bitboard squareMask[64];
// Computed by the compiler: the program starts without building them, and
// their pages are only read in when a table form below is used.
extern const std::array<int8_t, 65536> lowBitIndex16;  // lowest set bit of a 16-bit value, -1 for 0
extern const std::array<uint8_t, 65536> bitCount16;    // members of a 16-bit value

void initSquareMask();  // squareMask

// Table form of the lowest-bit scan, kept as the reference the fast form
// must equal (the empty set included).
int8_t lowestBitIndexByTable(Bitboard set);

inline int8_t lowestBitIndex(Bitboard set) {
  return set ? static_cast<int8_t>(std::countr_zero(set)) : int8_t(-1);
}

// Callers pass non-empty sets only.
inline int8_t popLowestBit(Bitboard &set) {
  assert(set != 0);
  int8_t i = lowestBitIndex(set);
  set &= set - 1;
  return i;
}

// Loop form: time grows with the members, used for sets known to be small.
inline uint8_t bitCount(Bitboard set) {
  uint8_t count = 0;
  while (set) {
    ++count;
    set &= set - 1;
  }
  return count;
}

// The processor's population count: equal to both forms above, used where
// counts are on the hot path (evaluation, search).
inline uint8_t popCount(Bitboard set) { return static_cast<uint8_t>(std::popcount(set)); }

// Table form: four lookups in bitCount16.
inline uint8_t bitCountByTable(Bitboard set) {
  return static_cast<uint8_t>(bitCount16[set & 0xffff] + bitCount16[(set >> 16) & 0xffff] +
                              bitCount16[(set >> 32) & 0xffff] + bitCount16[set >> 48]);
}

// ---------------------------------------------------------------------------
// Position state
// Every search thread searches its own copy of the position, so the position
// globals are per thread; the tables of this header are shared and read-only
// once built. constinit on a per-thread global tells the compiler that it
// needs no dynamic initialisation, so an access is a plain load through the
// thread pointer and never a call to an initialisation wrapper.

enum PieceCode : int {
  noPiece = 0,
  pawn = 1,
  knight = 2,
  king = 3,
  enPassantPawn = 4,  // only in a move's captured field, never on the board
  bishop = 5,
  rook = 6,
  queen = 7,
};

extern const int32_t pieceValue[8];  // 0, 100, 290, 0, 100, 310, 500, 950

extern constinit thread_local Bitboard pieceSets[8];  // by piece code, both colours; [0] and [4] stay empty
extern constinit thread_local Bitboard sideSets[2];   // by side, 0 White, 1 Black
extern constinit thread_local int32_t kingSquare[2];

// stateFlags:
//   bits 0-5   en-passant square (0 = none: a1 can never be one)
//   bit  6     White may castle king-side
//   bit  7     Black may castle king-side
//   bit  8     White may castle queen-side
//   bit  9     Black may castle queen-side
//   bits 10-31 zero
// The king-side right of side is castleWhiteKing << side, and the same for
// the queen side, so one shift serves both colours.
extern constinit thread_local uint32_t stateFlags;
constexpr uint32_t epSquareMask = 0x3f;
constexpr uint32_t castleWhiteKing = 0x40;
constexpr uint32_t castleBlackKing = 0x80;
constexpr uint32_t castleWhiteQueen = 0x100;
constexpr uint32_t castleBlackQueen = 0x200;
constexpr uint32_t castleRightsMask = castleWhiteKing | castleBlackKing | castleWhiteQueen | castleBlackQueen;
constexpr uint32_t castleRightsOf(int side) { return (castleWhiteKing | castleWhiteQueen) << side; }
static_assert(castleRightsMask == 0x3c0);

// moveCounters:
//   bits 0-10  history index: plies since the game's first move (or since
//              the last rebase), the index of the position in keyHistory
//   bits 11-31 half-move clock: plies since the last capture or pawn move
// A move adds oneMoveCounters (one ply to each field); a capture or pawn
// move then masks with historyIndexMask, which resets the clock.
extern constinit thread_local uint32_t moveCounters;
constexpr int halfMoveShift = 11;
constexpr uint32_t historyIndexMask = (1u << halfMoveShift) - 1;
constexpr uint32_t oneMoveCounters = (1u << halfMoveShift) | 1u;
static_assert(historyIndexMask == 0x7ff && oneMoveCounters == 0x801);
// The counters word at which the half-move clock reaches plies: compared
// with the whole word, since the history index below never carries.
constexpr uint32_t countersWithClock(uint32_t plies) { return plies << halfMoveShift; }
// A repetition needs four plies without a capture or pawn move.
constexpr uint32_t repetitionCounters = countersWithClock(4);
// A hundred plies without a capture or pawn move end the game.
constexpr uint32_t fiftyMoveCounters = countersWithClock(100);
static_assert(repetitionCounters == 0x2000 && fiftyMoveCounters == 0x32000);
inline uint32_t historyIndex() { return moveCounters & historyIndexMask; }
inline uint32_t halfMoveClock() { return moveCounters >> halfMoveShift; }

extern constinit thread_local int32_t materialScore;  // White minus Black, by pieceValue
extern constinit thread_local uint64_t positionKey;   // Zobrist key of the piece placement only
constexpr int keyHistorySize = 2048;
extern constinit thread_local uint64_t keyHistory[keyHistorySize];  // fullKey by history index
extern constinit thread_local int32_t sideToMove;                   // the game's side to move

// ---------------------------------------------------------------------------
// Castling set-up
// Where each castling rook starts is fixed for the whole game by the set-up
// position; everything a castling crosses is worked out then, so that the
// generators and makeMove only read it and never ask which rule is played.
// Under the standard rule the king starts on the e-file and the rooks in the
// corners; under the Chess960 rule they start anywhere on the back rank, the
// king between its rooks, and the castled king and rook still end on the
// standard squares. It belongs to the position: per thread like the other
// position globals, and saved and put back with them in PositionWords, so a
// search thread's copy of the root and a take-back to the set-up bring the
// set-up's rooks along.

// The rule by which a FEN's castling rights are read and castling text is
// written (FEN file letters, king takes own rook): a setting of the front
// ends, not a part of the position, since what it read is in the set-up.
extern bool chess960;

struct CastlingPath {
  int32_t rookFrom;  // -1 when the set-up gave no such right
  int32_t rookTo;
  int32_t kingTo;
  uint32_t right;
  Bitboard mustBeEmpty;  // squares the king or the rook crosses or lands on, those two aside
  Bitboard kingCrosses;  // squares the king crosses or lands on, its destination always: none may be attacked
  Bitboard rookFromTo;   // the rook's part of the move, XORed into its sets
  uint64_t rookKey;      // and into the placement key
  bool liftRook;         // a rook off its corner may shield a square the king needs: lifted for the tests
  bool operator==(const CastlingPath &) const = default;
};

struct CastlingSetUp {
  // By side, then by the king's destination: 1 the g-file (king side), 0 the c-file.
  CastlingPath paths[2][2];
  uint32_t keepMask[64];  // ANDed into the rights when a rook leaves or dies
  bool operator==(const CastlingSetUp &) const = default;
};
extern constinit thread_local CastlingSetUp castlingSetUp;
inline int castlingWing(int kingTo) { return (kingTo >> 2) & 1; }

// Sets the castling set-up for rooks starting on rookFrom ([side][wing], -1
// for none); a wing without a rook keeps its corner in the mask, which
// changes nothing while it has no right.
void setCastlingRooks(const int32_t rookFrom[2][2], const int32_t kingFrom[2]);
void setStandardCastling();  // the rooks in the corners, the kings on e1 and e8

// Plies removed from the front of the game history when a long game is
// rebased; the game's full-move count is historyOffset / 2 plus the count
// that the history index gives.
extern constinit thread_local uint32_t historyOffset;
int fullMovesDone();  // moves already played in the game, for the move line and the clock

// The three words a move does not restore by itself, and the placement key
// that unmakeMove leaves as the move made it: saved before a move is made and
// put back after it has been made a second time or unmade.
struct SavedWords {
  uint32_t flags;
  uint32_t counters;
  int32_t material;
  uint64_t key;
};
inline SavedWords saveWords() { return {stateFlags, moveCounters, materialScore, positionKey}; }
inline void restoreWords(const SavedWords &saved) {
  stateFlags = saved.flags;
  moveCounters = saved.counters;
  materialScore = saved.material;
  positionKey = saved.key;
}

// Every position global but the key history: a copy that can be put back
// whole, for a take-back to the game's set-up, the root a search's helper
// threads start from, a refused UCI position, and the tests that check a
// position is left as found. Compared member by member: the padding of the
// record is not part of the position.
struct PositionWords {
  Bitboard pieces[8];
  Bitboard sides[2];
  int32_t kings[2];
  uint32_t flags;
  uint32_t counters;
  int32_t material;
  uint64_t key;
  int32_t side;
  uint32_t offset;
  CastlingSetUp castling;
  bool operator==(const PositionWords &) const = default;
};
PositionWords savePosition();
void restorePosition(const PositionWords &words);

// ---------------------------------------------------------------------------
// Zobrist keys
// 0-1023 piece keys, 1024-2047 flags keys with White to move,
// 2048-3071 depth keys of the value table, 3072-4095 flags keys with Black to move.

struct KeyGenState {
  uint32_t congruential, xorshift, olderLag, newerLag, carry;
};
extern KeyGenState keyGenState;
extern uint64_t zobristTable[4096];

uint32_t nextKeyOutput();  // one step of the combined generator
void initZobrist();        // fills zobristTable in index order

inline int pieceKeyIndex(int side, int code, int square) { return side << 9 | code << 6 | square; }
inline int flagsKeyIndex(int side, uint32_t flags) { return side << 11 | 0x400 | static_cast<int>(flags); }
inline uint64_t fullKey(int side) { return positionKey ^ zobristTable[flagsKeyIndex(side, stateFlags)]; }

// ---------------------------------------------------------------------------
// Attack and mask tables

extern Bitboard diagMask[64];      // a1-h8 direction, the square included
extern Bitboard antiDiagMask[64];  // h1-a8 direction, the square included
// The lines through the square, the square included: its rank and file, and
// its two diagonals (the squares a rook, or a bishop, reaches on an empty
// board, and the square).
extern Bitboard straightLines[64];
extern Bitboard diagonalLines[64];
extern const int32_t knightOffsets[8];
extern const int32_t kingOffsets[8];
extern Bitboard knightTargets[64];
extern Bitboard kingTargets[64];
// Rows 0-1 by side: squares a pawn of that side captures on; rows 2 + side
// the capture along the a1-h8 direction; rows 4 + side along h1-a8.
extern Bitboard pawnCaptureTargets[6][64];
extern Bitboard pawnStepTargets[2][64];
extern Bitboard pawnFileAhead[2][64];
extern Bitboard passedPawnSpan[2][64];
extern Bitboard pawnGuardZone[2][64];
// A pawn's bonus by its rank counted from its own side.
inline constexpr int32_t pawnRankTable[8] = {0, 0, 1, 8, 16, 32, 64, 128};
extern int32_t pawnRankBonus[2][64];
extern int32_t knightCentreBonus[64];
extern int32_t kingCentreBonus[64];

// Slider attacks along one line, from small tables that stay in the first
// level cache (about 9 KB in all). The six inner squares of a line (its ends
// are attacked whether occupied or not) give a 6-bit index, bit i for the
// (i + 1)-th square of the line; the attacks along the first rank, by index
// and file, are spread back onto the line: shifted up for a rank, from the
// a-file table for a file, and for a diagonal repeated on every rank and cut
// to the diagonal, which has one square on each file.
extern uint8_t firstRankAttacks[64][8];  // [inner occupancy][file]
extern Bitboard aFileAttacks[64][8];     // [inner occupancy][rank]: along the a-file
extern Bitboard fillUpAttacks[64][8];    // [inner occupancy][file]: firstRankAttacks on every rank
// The squares strictly between two squares on a common line, else empty.
extern Bitboard betweenSquares[64][64];

constexpr Bitboard aFileSquares = 0x0101010101010101ull;

inline Bitboard rankAttacks(int sq, Bitboard occ) {
  const int shift = sq & 0x38;
  return Bitboard{firstRankAttacks[(occ >> (shift + 1)) & 63][sq & 7]} << shift;
}
inline Bitboard fileAttacks(int sq, Bitboard occ) {
  const int file = sq & 7;
  // The a2-a7 squares, gathered into bits 0-5 by a multiplication without carries.
  const Bitboard inner = (occ >> file) & 0x0001010101010100ull;
  return aFileAttacks[(inner * 0x0004081020408000ull) >> 58][sq >> 3] << file;
}
// The diagonal's squares on files b-g gathered into bits 0-5, as for a file.
inline Bitboard lineFillAttacks(int sq, Bitboard occ, Bitboard line) {
  return line & fillUpAttacks[((occ & line) * 0x0202020202020202ull) >> 58][sq & 7];
}
inline Bitboard diagAttacks(int sq, Bitboard occ) { return lineFillAttacks(sq, occ, diagMask[sq]); }
inline Bitboard antiDiagAttacks(int sq, Bitboard occ) { return lineFillAttacks(sq, occ, antiDiagMask[sq]); }

// Both lines of a rook or a bishop in one lookup. The occupancy of the
// square's inner lines (their last squares are attacked whether occupied or
// not) becomes an index into the square's part of one shared table: the
// processor's bit extraction where it is fast (chosen when the program is
// built), else a multiplication by a number found for the square
// (tools/findMagics.cpp) that gathers those bits into the index's top bits
// without two occupancies of different attacks meeting.
struct SliderLookup {
  const Bitboard *attacks;  // the square's part of sliderAttacks
  Bitboard mask;            // the inner lines
  uint64_t magic;
  uint32_t shift;  // 64 less the number of squares in the mask
};
extern SliderLookup rookLookup[64];
extern SliderLookup bishopLookup[64];
extern const uint64_t rookMagics[64];
extern const uint64_t bishopMagics[64];
constexpr int sliderTableSize = 102400 + 5248;  // the rook's parts, then the bishop's
extern Bitboard sliderAttacks[sliderTableSize];
Bitboard rookInnerMask(int sq);
Bitboard bishopInnerMask(int sq);
void initSliderLookups();  // after the line tables

inline size_t sliderIndex(const SliderLookup &lookup, Bitboard occ) {
#if KESTROVA_PEXT && defined(__BMI2__)
  return _pext_u64(occ, lookup.mask);
#else
  return ((occ & lookup.mask) * lookup.magic) >> lookup.shift;
#endif
}
inline Bitboard rookAttacks(int sq, Bitboard occ) {
  const SliderLookup &lookup = rookLookup[sq];
  return lookup.attacks[sliderIndex(lookup, occ)];
}
inline Bitboard bishopAttacks(int sq, Bitboard occ) {
  const SliderLookup &lookup = bishopLookup[sq];
  return lookup.attacks[sliderIndex(lookup, occ)];
}
inline Bitboard queenAttacks(int sq, Bitboard occ) { return rookAttacks(sq, occ) | bishopAttacks(sq, occ); }

// Line walkers, the reference of the tables: used while building them and
// by the tests. Mode 0 or 1: the empty squares before the first blocker; 2:
// the first blockers; 3: the second ones.
Bitboard rankRay(int sq, Bitboard occ, int mode);
Bitboard fileRay(int sq, Bitboard occ, int mode);
Bitboard diagRay(int sq, Bitboard occ, int mode);
Bitboard antiDiagRay(int sq, Bitboard occ, int mode);

// The start-up sequence of the attack tables: pawn tables cleared, diagonal
// masks and the lines through each square, the standard castling set-up of the calling thread, leaper
// tables cleared, the line tables, the one-lookup slider tables and the squares between, knight and king
// targets, pawn tables White then Black.
void initAttackTables();
void initWeightTables();  // knightCentreBonus and kingCentreBonus

// Everything a program needs before it sets up a position, in start-up order
// (the hash tables are static and already zero). Used by the tools, the
// benchmarks and the tests; the engine's start-up takes the same steps one
// by one, with its command line and first game between them.
void initBoardTables();

// ---------------------------------------------------------------------------
// Text input and FEN setup

// Commands, FEN and book lines are all read in pieces of at most 254
// characters, the size of the protocol's line buffer.
constexpr int lineBufferSize = 255;

extern const char pieceLetters[9];  // "*PNK.BRQ"
extern const char *startFen;
int pieceCodeOf(char letter, int &colour);  // 0 when the letter names no piece
// Returns 1 when the position was set up, 0 when the text was refused (the
// position is then untouched).
int setupFen(const char *text);
// The castling letters of the last FEN set up that named a right the
// position cannot have (no rook there, the king not at home or not between
// its rooks), in their order in the FEN: they were dropped, and the front
// ends say so. Empty when every letter was kept.
extern char droppedCastlingLetters[];
