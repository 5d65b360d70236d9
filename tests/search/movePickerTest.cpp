#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "search/movePicker.h"
#include "tests/testUtil.h"

namespace {

constexpr int ply = 5;

class MovePickerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { initBoardTables(); }
  void SetUp() override {
    std::memset(killerMoves, 0, sizeof killerMoves);
    std::memset(historyCounts, 0, sizeof historyCounts);
  }
  void TearDown() override {
    std::memset(killerMoves, 0, sizeof killerMoves);
    std::memset(historyCounts, 0, sizeof historyCounts);
    ASSERT_TRUE(setPosition(startFen));
  }
  static Bitboard checkers() { return checkersOf(kingSquare[sideToMove], sideToMove); }
  static std::vector<Move> legalMoves() {
    generateMoves(checkers(), sideToMove, ply);
    return {moveLists[ply], moveLists[ply] + moveCount[ply]};
  }
  // Every move the picker gives, in order.
  static std::vector<Move> drain(MovePicker &picker) {
    std::vector<Move> moves;
    for (Move move; (move = picker.next()) != 0;) moves.push_back(move);
    return moves;
  }
};

// The first of the highest keys, wherever the range starts and ends
// against the blocks the search reads and wherever the ties fall.
TEST(FirstBestKey, FindsTheFirstOfTheHighestKeys) {
  struct Case {
    int from, count;
    std::vector<int> keys;
  } cases[] = {
      {0, 1, {0}},
      {0, 8, {3, 1, 4, 1, 5, 9, 2, 6}},
      {0, 9, {1, 1, 1, 1, 1, 1, 1, 1, 2}},
      {3, 12, {9, 9, 9, 0, 5, 0, 5, 0, 0, 0, 0, 5}},
      {5, 6, {7, 7, 7, 7, 7, 0}},
      {1, 17, {50, 2, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 9900004}},
      {2, 20, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case &c : cases) {
    int keys[maxMoves];
    std::fill(std::begin(keys), std::end(keys), -1);
    std::copy(c.keys.begin(), c.keys.end(), keys);
    int expected = c.from;
    for (int j = c.from; j < c.count; ++j)
      if (keys[j] > keys[expected]) expected = j;
    EXPECT_EQ(firstBestKey(keys, c.from, c.count), expected) << "from " << c.from << " to " << c.count;
  }
}

// The order of a node: the hash move, then the captures by victim, the
// killer, and the quiet moves by history; every legal move once.
TEST_F(MovePickerTest, HashMoveThenCapturesKillerAndQuietMovesByHistory) {
  struct Case {
    const char *fen, *hashMove, *killer, *historyMove;
  } cases[] = {
      // Captures of a queen, a rook, a knight and a pawn; the hash move quiet.
      {"4k3/8/1q3r2/2P1P3/3N2p1/5P2/8/4K3 w - - 0 1", "e1d2", "d4b3", "e1f2"},
      // The hash move a capture; promotions with and without a capture.
      {"1r2k3/P7/8/3p4/4P3/8/8/4K3 w - - 0 1", "a7b8q", "e1d1", "e4e5"},
      // The middle game of the perft suite, with castling and en passant.
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", "e5f7", "e1g1", "a2a3"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(setPosition(c.fen));
    const Move hashMove = requireLegalMove(c.hashMove), killer = requireLegalMove(c.killer),
               historyMove = requireLegalMove(c.historyMove);
    killerMoves[ply] = killer;
    historyCounts[moveSquares(historyMove)] = 50;
    std::vector<Move> expected = legalMoves();

    MovePicker picker(checkers(), sideToMove, ply, hashMove, hashMove);
    std::vector<Move> got = drain(picker);
    ASSERT_FALSE(got.empty()) << c.fen;
    EXPECT_EQ(got[0], hashMove) << c.fen;
    std::vector<Move> rest(got.begin() + 1, got.end());
    std::vector<Move> restSorted = rest;
    std::sort(restSorted.begin(), restSorted.end());
    expected.erase(std::find(expected.begin(), expected.end(), hashMove));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(restSorted, expected) << c.fen << ": every legal move but the hash move, once";

    // Each move's band: a capture by its victim, the killer, then history.
    auto key = [&](Move move) {
      if (!isQuiet(move) && captureOrder[moveCaptured(move)] > 0) return captureOrder[moveCaptured(move)];
      if (move == killer) return killerKey;
      return historyCounts[moveSquares(move)];
    };
    for (size_t i = 1; i < rest.size(); ++i)
      EXPECT_GE(key(rest[i - 1]), key(rest[i]))
          << c.fen << ": " << moveText(rest[i - 1]) << " before " << moveText(rest[i]);
    if (killer != hashMove) {
      auto killerAt = std::find(rest.begin(), rest.end(), killer);
      ASSERT_NE(killerAt, rest.end()) << c.fen;
      EXPECT_TRUE(std::all_of(rest.begin(), killerAt, [](Move m) { return !isQuiet(m); })) << c.fen;
      EXPECT_EQ(*(killerAt + 1), historyMove) << c.fen << ": the move with history right after the killer";
    }
  }
}

// Equal keys keep the generator's order, so the search does not depend on
// how the selection swaps moves about.
TEST_F(MovePickerTest, EqualKeysKeepTheGeneratorsOrder) {
  ASSERT_TRUE(setPosition(startFen));
  std::vector<Move> generated = legalMoves();
  MovePicker picker(checkers(), sideToMove, ply, 0, 0);
  EXPECT_EQ(drain(picker), generated);
}

// The root skips nothing: its previous best comes first and again in its
// place in the list. The first move given is told apart from the list's.
TEST_F(MovePickerTest, AMoveThatIsNotSkippedComesAgainFromTheList) {
  ASSERT_TRUE(setPosition(startFen));
  const Move first = requireLegalMove("g1f3");
  MovePicker picker(checkers(), sideToMove, ply, first, 0);
  EXPECT_EQ(picker.next(), first);
  EXPECT_TRUE(picker.givenFirst());
  std::vector<Move> rest = drain(picker);
  EXPECT_EQ(rest.size(), 20u);
  EXPECT_EQ(std::count(rest.begin(), rest.end(), first), 1);
  EXPECT_FALSE(picker.givenFirst());
}

// A child's cut-off between two moves (a history count changed) reorders
// the moves still to come.
TEST_F(MovePickerTest, ACutOffBetweenMovesReordersTheRest) {
  ASSERT_TRUE(setPosition(startFen));
  MovePicker picker(checkers(), sideToMove, ply, 0, 0);
  const Move first = picker.next();
  const Move late = requireLegalMove("h2h4");
  ASSERT_NE(first, late);
  rememberCutoff(ply + 1, late);  // the child's killer; this node sees the count
  EXPECT_EQ(picker.next(), late);
  EXPECT_NE(picker.next(), late);
}

// Asking for the upcoming move changes no order, with or without a cut-off
// between two moves; while no count changes, a guess names the move that
// comes next (there is none for the skipped hash move).
TEST_F(MovePickerTest, UpcomingNamesTheNextMoveAndChangesNoOrder) {
  struct Case {
    const char *fen, *hashMove, *historyMove, *cutOff;
  } cases[] = {
      {"4k3/8/1q3r2/2P1P3/3N2p1/5P2/8/4K3 w - - 0 1", "e1d2", "e1f2", "d4e6"},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", "e5f7", "a2a3", "g2h3"},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", "d5e6", "e1g1", "a2a4"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(setPosition(c.fen));
    const Move hashMove = requireLegalMove(c.hashMove), historyMove = requireLegalMove(c.historyMove),
               cutOff = requireLegalMove(c.cutOff);
    std::vector<Move> orders[2];
    for (bool ask : {false, true}) {
      std::memset(historyCounts, 0, sizeof historyCounts);
      historyCounts[moveSquares(historyMove)] = 50;
      killerMoves[ply] = 0;
      MovePicker picker(checkers(), sideToMove, ply, hashMove, hashMove);
      Move guess = 0;
      for (Move move; (move = picker.next()) != 0;) {
        if (guess) {
          EXPECT_EQ(guess, move) << c.fen << " after " << moveText(orders[ask].back());
        }
        orders[ask].push_back(move);
        guess = ask ? picker.upcoming() : 0;
        if (orders[ask].size() == 4) {
          rememberCutoff(ply + 1, cutOff);
          guess = 0;
        }
      }
    }
    EXPECT_EQ(orders[1], orders[0]) << c.fen;
  }
}

TEST_F(MovePickerTest, SingleReplyAndNoLegalMove) {
  struct Case {
    const char *fen;
    bool singleReply, noLegalMove;
  } cases[] = {
      {"6k1/8/8/8/8/8/5PPP/r5K1 w - - 0 1", false, true},  // mated
      {"k7/8/8/8/8/8/r7/2K5 w - - 0 1", false, false},     // several king moves
      {"7k/8/8/8/8/8/6r1/7K w - - 0 1", true, false},      // only Kxg2
      {"k7/8/8/8/8/1q6/8/K7 w - - 0 1", false, true},      // stalemate
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(setPosition(c.fen));
    MovePicker picker(checkers(), sideToMove, ply, 0, 0);
    Move move = picker.next();
    EXPECT_EQ(move == 0, c.noLegalMove) << c.fen;
    EXPECT_EQ(picker.singleReply(), c.singleReply) << c.fen;
    if (move) {
      EXPECT_EQ(c.singleReply, picker.next() == 0) << c.fen;
    }
    EXPECT_EQ(picker.noLegalMove(), c.noLegalMove) << c.fen;
  }
}

// Quiescence takes its captures by victim, ties in the generator's order.
TEST_F(MovePickerTest, CapturesAreSelectedByVictim) {
  ASSERT_TRUE(setPosition("4k3/8/1q3r2/2P1P3/3N2p1/5P2/8/4K3 w - - 0 1"));
  generateCaptures(checkers(), sideToMove, ply);
  Move *list = moveLists[ply];
  const int count = moveCount[ply];
  std::vector<int> victims;
  for (int i = 0; i < count; ++i) victims.push_back(moveCaptured(selectCapture(list, i, count)));
  EXPECT_EQ(victims, (std::vector<int>{queen, rook, pawn}));
}

}  // namespace
