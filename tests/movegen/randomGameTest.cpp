// Long random games: after every move the incrementally kept position must
// equal the one set up afresh from its own FEN text, and every legal move
// made and made again must give back every global bit for bit. Random play
// reaches castling, en passant and promotions in positions no hand-picked
// table holds.
#include <string>

#include "tests/movegen/movegenTestUtil.h"

namespace {

uint64_t nextRandom(uint64_t &state) {
  state += 0x9e3779b97f4a7c15ull;
  uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// The FEN text of the board as its sets tell it, read square by square so
// that a square claimed by no piece set, by two, or by the wrong number of
// sides shows up instead of being glossed over.
::testing::AssertionResult fenOfBoard(std::string &fen) {
  fen.clear();
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      int sq = rank * 8 + file;
      int codes = 0, code = 0;
      for (int c = 0; c < 8; ++c) {
        if (pieceSets[c] & squareMask[sq]) ++codes, code = c;
      }
      int white = (sideSets[0] >> sq) & 1, black = (sideSets[1] >> sq) & 1;
      if (codes != white + black || codes > 1) {
        return ::testing::AssertionFailure()
               << "square " << sq << ": " << codes << " piece sets, sides " << white << black;
      }
      if (!codes) {
        ++empty;
        continue;
      }
      if (empty) fen += static_cast<char>('0' + empty), empty = 0;
      fen += static_cast<char>(pieceLetters[code] + (black ? 32 : 0));
    }
    if (empty) fen += static_cast<char>('0' + empty);
    if (rank) fen += '/';
  }
  fen += sideToMove ? " b " : " w ";
  std::string rights;
  if (stateFlags & 0x40) rights += 'K';
  if (stateFlags & 0x100) rights += 'Q';
  if (stateFlags & 0x80) rights += 'k';
  if (stateFlags & 0x200) rights += 'q';
  fen += rights.empty() ? "-" : rights;
  uint32_t ep = stateFlags & epSquareMask;
  fen += ' ';
  if (ep) {
    fen += static_cast<char>('a' + (ep & 7));
    fen += static_cast<char>('1' + (ep >> 3));
  } else {
    fen += '-';
  }
  fen += ' ' + std::to_string(moveCounters >> 11) + " 1";
  return ::testing::AssertionSuccess();
}

// setupFen builds the key, the material and the king squares from nothing;
// all of them, the sets and the flags must equal what the moves kept up.
::testing::AssertionResult equalsFreshSetup() {
  std::string fen;
  ::testing::AssertionResult readable = fenOfBoard(fen);
  if (!readable) return readable;
  PositionSnapshot kept = takeSnapshot();
  int side = sideToMove;
  if (!setupFen(fen.c_str())) return ::testing::AssertionFailure() << "refused: " << fen;
  PositionSnapshot fresh = takeSnapshot();
  restoreSnapshot(kept);
  sideToMove = side;
  fresh.counters = (fresh.counters & ~historyIndexMask) | (kept.counters & historyIndexMask);
  // The castling set-up is the game's, from its first position: a FEN of a
  // later one names no rook whose right is gone.
  fresh.castling = kept.castling;
  if (fresh == kept) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << fen << ": key " << kept.key << " vs " << fresh.key << ", material " << kept.material << " vs "
         << fresh.material << ", flags " << kept.flags << " vs " << fresh.flags << ", kings " << kept.kings[0]
         << "," << kept.kings[1] << " vs " << fresh.kings[0] << "," << fresh.kings[1];
}

bool isCastling(Move m) { return movePiece(m) == king && ((moveFrom(m) ^ moveTo(m)) & 3) == 2; }

TEST(RandomGames, IncrementalStateEqualsRecomputationAndUnmakeRestores) {
  constexpr int games = 200, maxPlies = 300;
  uint64_t seed = 20240613;
  int castles = 0, enPassants = 0, promotions = 0, mates = 0;
  for (int game = 0; game < games; ++game) {
    ASSERT_TRUE(setPosition(startFen));
    for (int ply = 0; ply < maxPlies; ++ply) {
      const int side = sideToMove;
      generateFor(generateMoves, side, 0);
      ASSERT_EQ(countMoves(checkersOf(kingSquare[side], side), side, 1), moveCount[0])
          << "game " << game << " ply " << ply;
      if (moveCount[0] == 0) {
        mates += isAttacked(kingSquare[side], side);
        break;
      }
      PositionSnapshot before = takeSnapshot();
      for (int i = 0; i < moveCount[0]; ++i) {
        Move m = moveLists[0][i];
        const SavedWords saved = saveWords();
        makeMove(m, side);
        ASSERT_FALSE(isAttacked(kingSquare[side], side))
            << "game " << game << " ply " << ply << ": " << moveText(m) << " leaves the king in check";
        makeMove(m, side);
        restoreWords(saved);
        ASSERT_TRUE(takeSnapshot() == before) << "game " << game << " ply " << ply << ": " << moveText(m);
      }
      Move m = moveLists[0][nextRandom(seed) % static_cast<uint64_t>(moveCount[0])];
      castles += isCastling(m);
      enPassants += moveCaptured(m) == enPassantPawn;
      promotions += movePromotion(m) != 0;
      makeMove(m, side);
      sideToMove = side ^ 1;
      ASSERT_TRUE(equalsFreshSetup()) << "game " << game << " ply " << ply << " after " << moveText(m);
    }
  }
  // The games must have gone through the moves with special upkeep.
  EXPECT_GT(castles, 0);
  EXPECT_GT(enPassants, 0);
  EXPECT_GT(promotions, 0);
  EXPECT_GT(mates, 0);
}

}  // namespace
