// Move generation: the move word, make/unmake by XOR, the attack queries and
// the three legal generators (all moves, captures, check evasions).
#pragma once

#include "board/board.h"

// Move word, bit 0 least significant:
//   bits 0-5   origin square
//   bits 6-11  destination square
//   bits 12-14 promotion piece (0 none; 7 queen, 2 knight, 6 rook, 5 bishop)
//   bits 15-17 moving piece
//   bit  18    side of the mover
//   bits 19-21 captured piece (0 none, 4 = pawn taken en passant)
//   bits 22-31 zero
// The word 0 is never a move. Castling is a king move of two files.
using Move = uint32_t;
static_assert(sizeof(Move) == 4);

constexpr Move captureMask = 0x380000;
constexpr Move promotionMask = 0x7000;
constexpr Move moveBitsMask = 0x3fffff;

inline int moveFrom(Move m) { return static_cast<int>(m & 63); }
inline int moveTo(Move m) { return static_cast<int>((m >> 6) & 63); }
inline int movePromotion(Move m) { return static_cast<int>((m >> 12) & 7); }
inline int movePiece(Move m) { return static_cast<int>((m >> 15) & 7); }
inline int moveSide(Move m) { return static_cast<int>((m >> 18) & 1); }
inline int moveCaptured(Move m) { return static_cast<int>((m >> 19) & 7); }

// Applies a legal move by XOR. A second call with the same move and side
// undoes every board change; the caller then restores stateFlags,
// moveCounters and materialScore, which it saved before the first call.
void makeMove(Move move, int side);

// Line relation codes, single bits above the piece codes so that they
// combine with them in the pin-line tests.
constexpr int sameRank = 8;
constexpr int sameFile = 16;
constexpr int sameDiag = 32;      // a1-h8 direction
constexpr int sameAntiDiag = 64;  // h1-a8 direction

int lineRelation(int a, int b);
int isAttacked(int sq, int side);          // 1 when a piece of side ^ 1 attacks sq
Bitboard checkersOf(int sq, int side);     // pieces of side ^ 1 (no king) attacking sq
Bitboard pinnedSet(int kingSq, int attackingSide);  // pieces of attackingSide ^ 1 pinned to kingSq

// The pin-line lookup that a pinned bishop, rook or queen (code) may move
// along, given its relation to its own king; null when it cannot move.
using LineLookup = Bitboard (*)(int, Bitboard);
LineLookup pinLineLookup(int code, int relation);

constexpr int maxPly = 64;
constexpr int maxMoves = 256;
extern Move moveLists[maxPly][maxMoves];
extern int moveCount[maxPly];

int pieceOn(int sq);  // piece code on the square, either colour; 4 when empty
void addTargets(Move base, Bitboard captures, Bitboard quiets, Move *list, int &count);
void addPromotions(int origin, int side, Bitboard captures, Bitboard pushes, Move *list, int &count);

// The generators set moveCount[ply] to 0 and fill moveLists[ply]. They
// return 0 when not in check, else the result of generateEvasions.
int generateMoves(Bitboard checkers, int side, int ply);
int generateCaptures(Bitboard checkers, int side, int ply);
int generateEvasions(Bitboard checkers, Bitboard notPinned, int side, int kingSq, Move *list, int &count);

// True when the word is a legal move of side in the current position. Used
// to verify a move that comes from a hash table before it is made.
bool moveIsLegal(Move move, int side, Bitboard checkers);
