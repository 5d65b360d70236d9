// A game far longer than the key history: 1500 full moves played in force
// mode. The game is generated here
// with the engine's own move generator; whether it ends, and how, is decided
// by a small model of the draw rules kept in this file, independent of the
// engine's result code.
#include <cstring>
#include <string>
#include <vector>

#include "protocol/game/game.h"
#include "tests/system/systemTestUtil.h"

namespace {

struct GameModel {
  std::vector<uint64_t> sinceReset;  // keys since the last capture or pawn move, that one included
  int clock = 0;
  int plies = 0;
  std::string input;     // the moves, one line each
  std::string expected;  // what the engine must print for them
};

uint32_t nextRandom(uint32_t &state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

int legalMoveCount(int side, int ply) {
  generateMoves(checkersOf(kingSquare[side], side), side, ply);
  return moveCount[ply];
}

int occurrences(const GameModel &game, uint64_t key) {
  int n = 0;
  for (uint64_t k : game.sinceReset) n += k == key;
  return n;
}

// Dead positions only: bare kings, a lone minor piece, or one bishop each
// on squares of one colour.
bool insufficientMaterial() {
  if (pieceSets[pawn] | pieceSets[rook] | pieceSets[queen]) return false;
  int white = bitCountByTable(sideSets[0]), black = bitCountByTable(sideSets[1]);
  if (white > 2 || black > 2) return false;
  if (white + black <= 3) return true;
  Bitboard dark = 0xaa55aa55aa55aa55ull, bishops = pieceSets[bishop];
  return bitCountByTable(bishops) == 2 && ((bishops & dark) == 0 || (bishops & ~dark) == 0);
}

bool isReset(Move m) { return moveCaptured(m) != 0 || movePiece(m) == pawn; }

// Plays the move on the test's own board and records what the engine must
// answer: the draw rules first, then mate and stalemate.
void play(GameModel &game, Move move) {
  int side = sideToMove;
  bool reset = isReset(move);
  moveCounters = 0;  // only the engine keeps the real counters
  makeMove(move, side);
  sideToMove = side ^ 1;
  uint64_t key = fullKey(sideToMove);
  char text[8];
  formatMove(move, text);
  game.input += std::string(text) + "\n";
  game.clock = reset ? 0 : game.clock + 1;
  int seen = reset ? 0 : occurrences(game, key);
  if (reset) game.sinceReset.clear();
  game.sinceReset.push_back(key);
  ++game.plies;
  if (game.clock <= 3) {
    if (insufficientMaterial()) game.expected += "1/2-1/2 {Insufficient material}\n";
  } else if (game.clock >= 100) {
    game.expected += "1/2-1/2 {Draw by Fifty Move Rule}\n";
  } else if (seen >= 2) {
    game.expected += "1/2-1/2 {Draw by Repetition}\n";
  }
  if (legalMoveCount(sideToMove, 0) == 0) game.expected += "the game has ended";  // the generator avoids this
}

enum class Kind { quiet, reset };

// Plays one move of the preferred kind (or of the other kind if allowed and
// there is none) that brings no position a second time since the last
// reset, leaves the opponent a legal reply and keeps a pawn, rook or queen
// on the board, so that the model alone decides every result.
bool playOne(GameModel &game, Kind preferred, bool otherAllowed, uint32_t &seed) {
  int side = sideToMove;
  Move choices[maxMoves];
  int count = 0;
  for (int pass = 0; pass < (otherAllowed ? 2 : 1) && count == 0; ++pass) {
    bool resets = (preferred == Kind::reset) == (pass == 0);
    legalMoveCount(side, 1);
    for (int i = 0; i < moveCount[1]; ++i) {
      Move m = moveLists[1][i];
      if (isReset(m) != resets) continue;
      uint32_t flags = stateFlags, counters = moveCounters;
      int32_t material = materialScore;
      makeMove(m, side);
      uint64_t key = fullKey(side ^ 1);
      bool ok = legalMoveCount(side ^ 1, 2) > 0 && (pieceSets[pawn] | pieceSets[rook] | pieceSets[queen]) &&
                (resets || occurrences(game, key) == 0);
      makeMove(m, side);
      stateFlags = flags, moveCounters = counters, materialScore = material;
      if (ok) choices[count++] = m;
    }
  }
  if (count == 0) return false;
  play(game, choices[nextRandom(seed) % static_cast<uint32_t>(count)]);
  return true;
}

// Mostly quiet play up to the given ply, with a capture or pawn move every
// 60 to 95 plies (sooner when the side to move has no quiet move, as in
// check), so that the fifty-move rule never ends it.
bool playUntil(GameModel &game, int plies, uint32_t &seed) {
  int segment = 60 + static_cast<int>(nextRandom(seed) % 36);
  while (game.plies < plies) {
    Kind kind = game.clock >= segment ? Kind::reset : Kind::quiet;
    if (!playOne(game, kind, game.clock < 97, seed)) return false;
    if (game.clock == 0) segment = 60 + static_cast<int>(nextRandom(seed) % 36);
  }
  return true;
}

// A quiet knight or king move of the side to move, not castling.
Move reversibleMove(int side) {
  legalMoveCount(side, 1);
  for (int i = 0; i < moveCount[1]; ++i) {
    Move m = moveLists[1][i];
    if (moveCaptured(m) || (movePiece(m) != knight && movePiece(m) != king)) continue;
    if (movePiece(m) == king && (moveFrom(m) - moveTo(m) == 2 || moveTo(m) - moveFrom(m) == 2)) continue;
    return m;
  }
  return 0;
}

Move moveBetween(int side, int from, int to) {
  legalMoveCount(side, 1);
  for (int i = 0; i < moveCount[1]; ++i) {
    if (moveFrom(moveLists[1][i]) == from && moveTo(moveLists[1][i]) == to) return moveLists[1][i];
  }
  return 0;
}

// Right after a capture or pawn move, both sides go and come back twice:
// the position after that move stands there for the third time at the end.
bool repeatTwice(GameModel &game, uint32_t &seed) {
  if (!playOne(game, Kind::reset, false, seed)) return false;
  for (int round = 0; round < 2; ++round) {
    Move w = reversibleMove(sideToMove);
    if (!w) return false;
    play(game, w);
    Move b = reversibleMove(sideToMove);
    if (!b) return false;
    play(game, b);
    Move wBack = moveBetween(sideToMove, moveTo(w), moveFrom(w));
    if (!wBack) return false;
    play(game, wBack);
    Move bBack = moveBetween(sideToMove, moveTo(b), moveFrom(b));
    if (!bBack) return false;
    play(game, bBack);
  }
  return true;
}

struct LongGame {
  GameModel game;
  bool built = false;
};

// The engine moves its history down by 1024 plies when the game passes ply
// 1920 and again at 2944. The first repetition straddles the first move of
// the history (ply 1921), the second comes back at ply 2048, where the
// history index would leave the table, and the fifty quiet plies ending at
// ply 3000 straddle the second move of the history.
const LongGame &longGame() {
  static LongGame g = [] {
    LongGame made;
    initBoardTables();
    setupFen(startFen);
    made.game.sinceReset.push_back(fullKey(sideToMove));
    uint32_t seed = 12345;
    if (!playUntil(made.game, 1916, seed) || !repeatTwice(made.game, seed)) return made;
    if (!playUntil(made.game, 2039, seed) || !repeatTwice(made.game, seed)) return made;
    if (!playUntil(made.game, 2899, seed) || !playOne(made.game, Kind::reset, false, seed)) return made;
    while (made.game.clock < 100) {
      if (!playOne(made.game, Kind::quiet, false, seed)) return made;
    }
    made.built = true;
    return made;
  }();
  return g;
}

TEST(LongGame, RebasedHistoryKeepsMovesResultsAndRepetitions) {
  const LongGame &g = longGame();
  ASSERT_TRUE(g.built) << "no such game after " << g.game.plies << " plies";
  ASSERT_EQ(g.game.plies, 3000);
  // The model's verdict: each repetition once, at its last ply, and the
  // fifty-move rule at the last ply of the game.
  ASSERT_EQ(
      g.game.expected,
      "1/2-1/2 {Draw by Repetition}\n1/2-1/2 {Draw by Repetition}\n1/2-1/2 {Draw by Fifty Move Rule}\n");
  EngineRun run = runEngine({}, "force\n" + g.game.input + "quit\n");
  EXPECT_EQ(run.out, g.game.expected);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(LongGame, MoveNumbersKeepCountingAfterTheRebase) {
  const LongGame &g = longGame();
  ASSERT_TRUE(g.built);
  EngineSession engine({}, makeTempDir());
  engine.send("force\nsd 1\n" + g.game.input + "go\n");
  std::string reply = readUntilSummary(engine);
  // (Built in steps: g++ 12 warns wrongly about "\n" + std::to_string.)
  std::string moveLine = "\n";
  moveLine += std::to_string(g.game.plies / 2 + 1) + ". ... ";
  EXPECT_EQ(reply.substr(0, g.game.expected.size()), g.game.expected);
  EXPECT_NE(reply.find(moveLine), std::string::npos) << reply.substr(g.game.expected.size());
  engine.send("quit\n");
  EXPECT_EQ(engine.wait(10000), 0);
}

}  // namespace
