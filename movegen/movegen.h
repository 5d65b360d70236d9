// Move generation: the move word, makeMove and unmakeMove (the piece sets
// changed by XOR, the words a move does not restore by itself put back by
// the caller from SavedWords), the attack queries and the three legal
// generators (all moves, captures, check evasions).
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
// The word 0 is never a move. Castling is a king move to the castled
// square, the rook's part implied: from the e-file it is two files wide; a
// king that starts elsewhere (Chess960) also carries castlingMark, the king's
// code in the promotion field, since it may move one file or none.
using Move = uint32_t;
static_assert(sizeof(Move) == 4);

constexpr int toShift = 6;
constexpr int promotionShift = 12;
constexpr int pieceShift = 15;
constexpr int sideShift = 18;
constexpr int capturedShift = 19;

constexpr Move captureMask = Move{7} << capturedShift;
constexpr Move promotionMask = Move{7} << promotionShift;
constexpr Move moveBitsMask = (Move{1} << 22) - 1;
static_assert(captureMask == 0x380000 && promotionMask == 0x7000 && moveBitsMask == 0x3fffff);

// The one constructor of move words: every generator builds its moves here.
constexpr Move moveWord(int from, int to, int piece, int side, int captured = noPiece,
                        int promotion = noPiece) {
  return static_cast<Move>(from) | static_cast<Move>(to) << toShift |
         static_cast<Move>(promotion) << promotionShift | static_cast<Move>(piece) << pieceShift |
         static_cast<Move>(side) << sideShift | static_cast<Move>(captured) << capturedShift;
}

constexpr Move castlingMark = Move{king} << promotionShift;

inline int moveFrom(Move m) { return static_cast<int>(m & 63); }
inline int moveTo(Move m) { return static_cast<int>((m >> toShift) & 63); }
inline int movePromotion(Move m) { return static_cast<int>((m >> promotionShift) & 7); }
inline int movePiece(Move m) { return static_cast<int>((m >> pieceShift) & 7); }
inline int moveSide(Move m) { return static_cast<int>((m >> sideShift) & 1); }
inline int moveCaptured(Move m) { return static_cast<int>((m >> capturedShift) & 7); }
// Origin and destination together, 0-4095: the index of the history counts.
inline int moveSquares(Move m) { return static_cast<int>(m & ((Move{1} << promotionShift) - 1)); }

// Any king move of two files is a castling, and so is every word with the mark.
inline bool isCastling(Move m) {
  return movePiece(m) == king && ((((m ^ (m >> toShift)) & 3) == 2) || (m & promotionMask));
}

// The castling word of the side's king for one of the set-up's paths.
inline Move castlingMove(int side, const CastlingPath &path) {
  const int kingSq = kingSquare[side];
  return moveWord(kingSq, path.kingTo, king, side) | ((kingSq & 7) == 4 ? 0 : castlingMark);
}

// The rook's part of a castling, which makeMove and unmakeMove leave out of
// line: inline, its table address was worked out for every move made.
// Cold, so that link-time inlining leaves them out of line too.
[[gnu::cold]] void moveCastlingRook(int side, int kingDestination);
[[gnu::cold]] void unmoveCastlingRook(int side, int kingDestination);  // the sets only

inline uint64_t movePieceKey(int side, int code, int square) {
  return zobristTable[pieceKeyIndex(side, code, square)];
}

// Applies a legal move by XOR. A second call with the same move and side
// undoes every board change; the caller then restores the SavedWords it
// took before the first call (stateFlags, moveCounters, materialScore).
// Inline: the search makes a move at every node, and a call saved and
// restored most of the registers each time.
inline void makeMove(Move move, int side) {
  int from = moveFrom(move);
  int to = moveTo(move);
  int piece = movePiece(move);
  int captured = moveCaptured(move);
  uint32_t flags = stateFlags & castleRightsMask;

  // Shifts, as in unmakeMove: here they cost less than loads from squareMask.
  const Bitboard fromTo = (Bitboard{1} << from) ^ (Bitboard{1} << to);
  pieceSets[piece] ^= fromTo;
  sideSets[side] ^= fromTo;
  moveCounters += oneMoveCounters;
  positionKey ^= movePieceKey(side, piece, from) ^ movePieceKey(side, piece, to);

  if (captured) {
    int victimSquare = to;
    int victim = captured;
    if (captured == enPassantPawn) {
      victimSquare = (from & 0x38) | (to & 7);
      victim = pawn;
    }
    if (captured == rook && (flags & castleRightsMask)) flags &= castlingSetUp.keepMask[to];
    const Bitboard m = Bitboard{1} << victimSquare;
    sideSets[side ^ 1] ^= m;
    pieceSets[victim] ^= m;
    moveCounters &= historyIndexMask;
    positionKey ^= movePieceKey(side ^ 1, victim, victimSquare);
    materialScore += side == 0 ? pieceValue[victim] : -pieceValue[victim];
  }

  switch (piece) {
    case pawn:
      if (to - from == 16 || from - to == 16) {
        flags |= static_cast<uint32_t>(from ^ 0x18);
      } else if (to < 8 || to >= 56) {
        int promoted = movePromotion(move);
        Bitboard m = squareMask[to];
        pieceSets[pawn] ^= m;
        pieceSets[promoted] ^= m;
        positionKey ^= movePieceKey(side, promoted, to) ^ movePieceKey(side, pawn, to);
        materialScore += side == 0 ? pieceValue[promoted] - 100 : 100 - pieceValue[promoted];
      }
      moveCounters &= historyIndexMask;
      break;
    case king:
      kingSquare[side] = kingSquare[side] == from ? to : from;
      flags &= ~castleRightsOf(side);
      // One branch for both forms; the mark's low bit is enough for a king.
      if ((((from ^ to) & 3) == 2) | ((move >> promotionShift) & 1)) moveCastlingRook(side, to);
      break;
    case rook:
      if (flags & castleRightsMask) flags &= castlingSetUp.keepMask[from];
      break;
    default:
      break;
  }
  stateFlags = flags;
}

// The placement key and the state flags that makeMove(move, side) would
// leave, worked out without touching the position: the search asks for a
// child's table slots before it makes the move, so that the memory is on
// its way while it searches the sibling before it.
struct MoveKeys {
  uint64_t placement;
  uint32_t flags;
};
inline MoveKeys keysAfterMove(Move move, int side) {
  const int from = moveFrom(move);
  const int to = moveTo(move);
  const int piece = movePiece(move);
  const int captured = moveCaptured(move);
  uint32_t flags = stateFlags & castleRightsMask;
  uint64_t key = positionKey ^ movePieceKey(side, piece, from) ^ movePieceKey(side, piece, to);
  if (captured) {
    const bool enPassant = captured == enPassantPawn;
    key ^= movePieceKey(side ^ 1, enPassant ? pawn : captured, enPassant ? (from & 0x38) | (to & 7) : to);
    if (captured == rook) flags &= castlingSetUp.keepMask[to];
  }
  switch (piece) {
    case pawn:
      if (to - from == 16 || from - to == 16)
        flags |= static_cast<uint32_t>(from ^ 0x18);
      else if (to < 8 || to >= 56)
        key ^= movePieceKey(side, movePromotion(move), to) ^ movePieceKey(side, pawn, to);
      break;
    case king:
      flags &= ~castleRightsOf(side);
      if ((((from ^ to) & 3) == 2) | ((move >> promotionShift) & 1))
        key ^= castlingSetUp.paths[side][castlingWing(to)].rookKey;
      break;
    case rook:
      flags &= castlingSetUp.keepMask[from];
      break;
    default:
      break;
  }
  return {key, flags};
}

// Takes back makeMove(move, side) on the piece and side sets and the king
// square only: the caller then puts back the SavedWords, the key with them.
// A second makeMove does the same, with the key, flags and counters worked
// out again for nothing.
inline void unmakeMove(Move move, int side) {
  const int from = moveFrom(move);
  const int to = moveTo(move);
  const int piece = movePiece(move);
  const int captured = moveCaptured(move);
  // XOR: a castling king may stay on its square.
  const Bitboard fromTo = (Bitboard{1} << from) ^ (Bitboard{1} << to);
  pieceSets[piece] ^= fromTo;
  sideSets[side] ^= fromTo;
  if (captured) {
    // The pawn taken en passant stood beside the origin, on its rank.
    const bool enPassant = captured == enPassantPawn;
    const Bitboard m = Bitboard{1} << (enPassant ? (from & 0x38) | (to & 7) : to);
    sideSets[side ^ 1] ^= m;
    pieceSets[enPassant ? pawn : captured] ^= m;
  }
  if (move & promotionMask) {
    if (piece == pawn) {
      const Bitboard m = Bitboard{1} << to;
      pieceSets[pawn] ^= m;
      pieceSets[movePromotion(move)] ^= m;
    } else {
      kingSquare[side] = from;
      unmoveCastlingRook(side, to);
    }
  } else if (piece == king) {
    kingSquare[side] = from;
    if (((from ^ to) & 3) == 2) unmoveCastlingRook(side, to);
  }
}

// Line relation codes, single bits above the piece codes so that they
// combine with them in the pin-line tests.
constexpr int sameRank = 8;
constexpr int sameFile = 16;
constexpr int sameDiag = 32;      // a1-h8 direction
constexpr int sameAntiDiag = 64;  // h1-a8 direction

int lineRelation(int a, int b);
int isAttacked(int sq, int side);  // 1 when a piece of side ^ 1 attacks sq
// Pieces of side ^ 1 (no king) attacking sq. Inline: the searches ask for
// it after every move they make.
inline Bitboard checkersOf(int sq, int side) {
  Bitboard occ = sideSets[0] | sideSets[1];
  Bitboard found = bishopAttacks(sq, occ) & (pieceSets[bishop] | pieceSets[queen]);
  found |= rookAttacks(sq, occ) & (pieceSets[rook] | pieceSets[queen]);
  found |= pawnCaptureTargets[side][sq] & pieceSets[pawn];
  found |= knightTargets[sq] & pieceSets[knight];
  return found & sideSets[side ^ 1];
}
// Pieces of attackingSide ^ 1 pinned to kingSq: a slider of the attacking
// side on a line through the king pins the one piece between them if that
// piece is the king's own. Inline: the evaluation asks for it for both sides.
inline Bitboard pinnedSet(int kingSq, int attackingSide) {
  const Bitboard occ = sideSets[0] | sideSets[1];
  Bitboard pinners = ((straightLines[kingSq] & (pieceSets[rook] | pieceSets[queen])) |
                      (diagonalLines[kingSq] & (pieceSets[bishop] | pieceSets[queen]))) &
                     sideSets[attackingSide];
  Bitboard result = 0;
  while (pinners) {
    const Bitboard between = betweenSquares[kingSq][popLowestBit(pinners)] & occ;
    if (between && !(between & (between - 1))) result |= between;
  }
  return result & sideSets[attackingSide ^ 1];
}

// The pin-line lookup that a pinned bishop, rook or queen (code) may move
// along, given its relation to its own king; null when it cannot move.
using LineLookup = Bitboard (*)(int, Bitboard);
LineLookup pinLineLookup(int code, int relation);

constexpr int maxPly = 64;
constexpr int maxMoves = 256;
// Per search thread, like the position.
extern constinit thread_local Move moveLists[maxPly][maxMoves];
extern constinit thread_local int moveCount[maxPly];

int pieceOn(int sq);  // piece code on the square, either colour; 4 when empty

// The generators set moveCount[ply] to 0 and fill moveLists[ply]. They
// return 0 when not in check, else the result of generateEvasions.
int generateMoves(Bitboard checkers, int side, int ply);
int generateCaptures(Bitboard checkers, int side, int ply);
int generateEvasions(Bitboard checkers, Bitboard notPinned, int side, int kingSq, Move *list, int &count);
// How many moves generateMoves would list (it may use moveLists[ply] in check).
int countMoves(Bitboard checkers, int side, int ply);

// True when the word is a legal move of side in the current position. Used
// to verify a move that comes from a hash table before it is made.
bool moveIsLegal(Move move, int side, Bitboard checkers);

// Leaves of the legal-move tree below the position, side to move, with the
// make and unmake the search uses; ply is the first moveLists row used.
uint64_t perft(int side, int depth, int ply = 0);

// ---------------------------------------------------------------------------
// Move text: one grammar for coordinate moves (e2e4, e7e8q) and SAN (Nbd2,
// exd5, e8=Q, O-O).

enum MoveTextResult { moveTextFound, moveTextNotAMove, moveTextNoLegalMove };

// Finds the legal move of side that the text names, without playing it.
// Castling text is rewritten in place to the king's move ("Kg1"), which also
// cuts off whatever followed it; a legal castling of that wing is found even
// where the king moves one file or none. Castling is also read as king takes
// own rook (e1h1) under chess960, and always where the king does not move two
// files. Only the side to move has legal moves; when
// several moves fit a SAN text with too few hints, the last one in the
// generator's order wins (so e7e8 without a letter is a bishop). Fills
// moveLists[0].
MoveTextResult matchMoveText(char *text, int side, Move &move);
// The same, against the moves that moveLists[0] already holds, which the
// caller knows to be what matchMoveText would generate there: the legal
// moves of the side to move in this position, in the generator's order.
MoveTextResult matchListedMoveText(char *text, int side, Move &move);

// Coordinate notation, NUL-terminated, at most 6 bytes. Castling is the
// king's move, or king takes own rook under chess960 and wherever the king
// does not move two files.
void formatMove(Move move, char *out);
