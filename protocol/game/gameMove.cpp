#include <cstring>

#include "book/book.h"
#include "protocol/game/game.h"

namespace {

// keyHistory holds 2048 keys, and the search writes up to 63 plies (and one
// more for each null move) beyond the game's history index. Past this mark
// the game is rebased before the index could run out of the table or carry
// into the half-move clock beside it.
constexpr uint32_t rebaseMark = keyHistorySize - 128;
constexpr uint32_t rebaseShift = 1024;

// Moves the history down by 1024 plies: the key of ply i goes to i - 1024,
// and the history index with it. That keeps the last 897 or more plies,
// while repetitions only look back to the last capture or pawn move and the
// fifty-move rule ends every longer run within 100 plies, so the dropped
// keys can never be asked for. The shift is even, so the index keeps telling
// the side to move; historyOffset keeps the count of the moves that are
// printed.
void rebaseHistory() {
  uint32_t index = historyIndex();
  std::memmove(keyHistory, keyHistory + rebaseShift, (index - rebaseShift) * sizeof keyHistory[0]);
  moveCounters -= rebaseShift;
  historyOffset += rebaseShift;
}

// While the book is replayed (between beginBookReplay and endBookReplay),
// its thousands of moves advance the search root once at the end by all
// their plies: the same killers and history counts, without clearing the
// counts at every ply; nothing reads them in between. And a move's text is
// matched against the list that the previous move's mate test generated,
// when the position is still the one it was generated for: nothing but the
// two generators of a game move writes moveLists[0] during the replay, and
// the legal moves and their order are those of the position alone.
bool replaying = false;
int replayedPlies = 0;

PositionWords listedPosition;
bool listedKnown = false;

// After a generation of the side to move's moves into moveLists[0].
void noteListedPosition() {
  if (!replaying) return;
  listedPosition = savePosition();
  listedKnown = true;
}

int endGame(int code) {
  gameOver = 1;
  resultGiven = 1;
  return code;
}

// Material with which no sequence of moves can mate: king against king, a
// lone knight or bishop against the bare king, or one bishop each on squares
// of the same colour. A knight or bishop on each side otherwise plays on, as
// the rules of chess have it (mates exist there), so the game is not claimed
// drawn; the search still scores such endings as draws.
bool deadMaterial() {
  if (pieceSets[pawn] | pieceSets[rook] | pieceSets[queen]) return false;
  int white = popCount(sideSets[0]), black = popCount(sideSets[1]);
  if (white > 2 || black > 2) return false;
  if (white + black <= 3) return true;
  constexpr Bitboard darkSquares = 0xaa55aa55aa55aa55ull;
  Bitboard bishops = pieceSets[bishop];
  return popCount(bishops) == 2 && ((bishops & darkSquares) == 0 || (bishops & ~darkSquares) == 0);
}

}  // namespace

int resultGiven = 0;

int drawStatus(uint64_t key, int count) {
  // The material can only have become insufficient by a capture, so it is
  // only looked at in the few plies after one (or after a pawn move).
  if (moveCounters < repetitionCounters) return deadMaterial() ? resultInsufficientMaterial : 0;
  if (moveCounters >= fiftyMoveCounters) return resultFiftyMoves;
  int index = static_cast<int>(historyIndex());
  int clock = static_cast<int>(halfMoveClock());
  int oldest = index - clock < 0 ? 0 : index - clock;
  int seen = 0;
  for (int i = index - 2; i >= oldest; --i) {
    if (keyHistory[i] == key && ++seen >= count) return resultRepetition;
  }
  return 0;
}

void beginBookReplay() {
  replaying = true;
  replayedPlies = 0;
  listedKnown = false;
}

void countReplayedPlies(int plies) { replayedPlies += plies; }

void endBookReplay() {
  advanceSearchRoot(replayedPlies);
  replaying = false;
  listedKnown = false;
}

MoveTextResult matchGameMoveText(char *text, int side, Move &move) {
  if (replaying && listedKnown && listedPosition == savePosition())
    return matchListedMoveText(text, side, move);
  const MoveTextResult result = matchMoveText(text, side, move);
  // It generated the list when the text was a move for the side to move.
  if (result != moveTextNotAMove && side == sideToMove) noteListedPosition();
  return result;
}

void advanceGame(Move move) {
  int side = sideToMove;
  resultGiven = 0;
  if (move) {
    makeMove(move, side);
  } else {
    // A pass: one ply on both counters, and no en-passant capture is left.
    moveCounters += oneMoveCounters;
    stateFlags &= castleRightsMask;
  }
  if (historyIndex() > rebaseMark) rebaseHistory();
  sideToMove = side ^ 1;
  if (bookActive) pruneBook(move);
  keyHistory[historyIndex()] = fullKey(side ^ 1);
}

int playGameMove(Move move) {
  recordGameMove(move);
  advanceGame(move);
  if (replaying)
    ++replayedPlies;
  else
    advanceSearchRoot();

  int newSide = sideToMove;
  int draw = drawStatus(keyHistory[historyIndex()], 2);
  if (draw) return endGame(draw);
  int inCheck = generateMoves(checkersOf(kingSquare[newSide], newSide), newSide, 0);
  noteListedPosition();
  if (moveCount[0] != 0) return resultGoesOn;
  return endGame(inCheck ? resultWhiteMated + newSide : resultStalemate);
}

void playPass() {
  recordGameMove(0);
  advanceGame(0);
  advanceSearchRoot();
}

int finishedPositionResult() {
  gameOver = 1;
  if (resultGiven) return resultNone;
  const int side = sideToMove;
  return endGame(checkersOf(kingSquare[side], side) ? resultWhiteMated + side : resultStalemate);
}
