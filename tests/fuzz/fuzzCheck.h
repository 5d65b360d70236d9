// Shared by the fuzz targets: a check that stops the run where the fuzzer
// sees it, a copy of every position global, and the invariants that any
// position the engine accepted or reached must keep.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "movegen/movegen.h"
#include "protocol/xboard/xboard.h"
#include "tests/positionSnapshot.h"

// Every target's entry point; the replay test's build renames each one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Where a failed check is reported. The fuzz targets send the engine's own
// stdio output away, and the replay test moves descriptor 2 while it runs,
// so the report goes to a descriptor of its own.
inline int fuzzReportFd = 2;
// Run before the trap, which skips the exit handlers: removes the target's
// temporary files.
inline void (*fuzzCleanup)() = nullptr;

// The message names the check; the trap then lets the fuzzer and the
// sanitizers print the stack and save the input.
[[noreturn]] inline void fuzzCheckFailed(const char *condition, const char *file, int line) {
  char message[512];
  int length =
      std::snprintf(message, sizeof message, "fuzz check failed: %s at %s:%d\n", condition, file, line);
  if (length > 0 && write(fuzzReportFd, message,
                          static_cast<size_t>(length) < sizeof message ? static_cast<size_t>(length)
                                                                       : sizeof message - 1) < 0) {
  }
  if (fuzzCleanup) fuzzCleanup();
  __builtin_trap();
}

#define FUZZ_CHECK(condition)                                          \
  do {                                                                 \
    if (!(condition)) fuzzCheckFailed(#condition, __FILE__, __LINE__); \
  } while (0)

// The engine complains about refused moves on stderr, many times a second
// under the fuzzer; its stdio streams go to /dev/null, while the fuzzer and
// the sanitizers keep writing to the descriptors themselves.
inline void quietEngineOutput() {
  std::FILE *null = std::fopen("/dev/null", "w");
  if (!null) __builtin_trap();
  stdout = null;
  stderr = null;
}

// What every target does once before its first input: the tables, and the
// engine's own output out of the way of the fuzzer's (a replay keeps it, so
// that a failure shows what the engine said).
inline void prepareTarget() {
#ifndef KESTROVA_FUZZ_REPLAY
  quietEngineOutput();
#endif
  initBoardTables();
}

// The board as placed: one piece per square, each in one side set and one
// piece set, the king squares, the material and the placement key matching
// a recount from the squares.
inline void checkBoard() {
  FUZZ_CHECK((sideSets[0] & sideSets[1]) == 0);
  FUZZ_CHECK(pieceSets[noPiece] == 0 && pieceSets[enPassantPawn] == 0);
  Bitboard all = 0;
  for (int code = 1; code < 8; ++code) {
    FUZZ_CHECK((all & pieceSets[code]) == 0);
    all |= pieceSets[code];
  }
  FUZZ_CHECK(all == (sideSets[0] | sideSets[1]));
  int32_t material = 0;
  uint64_t key = 0;
  for (int side = 0; side < 2; ++side) {
    Bitboard kings = pieceSets[king] & sideSets[side];
    FUZZ_CHECK(bitCount(kings) == 1);
    FUZZ_CHECK(kingSquare[side] >= 0 && kingSquare[side] < 64 && kings == squareMask[kingSquare[side]]);
    for (int code = 1; code < 8; ++code) {
      for (Bitboard set = pieceSets[code] & sideSets[side]; set;) {
        int sq = popLowestBit(set);
        if (code != king) material += side == 0 ? pieceValue[code] : -pieceValue[code];
        key ^= zobristTable[pieceKeyIndex(side, code, sq)];
      }
    }
  }
  constexpr Bitboard backRanks = 0xff000000000000ffull;
  FUZZ_CHECK((pieceSets[pawn] & backRanks) == 0);
  FUZZ_CHECK(material == materialScore);
  FUZZ_CHECK(key == positionKey);
}

// The flags word: nothing above the castling rights, a right only with its
// king on its back rank and its rook at home (under the standard rule the
// king on the e-file and the rook in its corner), an en-passant square only
// behind a pawn of the side that just moved.
inline void checkFlags(int side) {
  FUZZ_CHECK((stateFlags >> 10) == 0);
  for (int s = 0; s < 2; ++s) {
    for (int wing = 0; wing < 2; ++wing) {
      const CastlingPath &path = castlingSetUp.paths[s][wing];
      if (!(stateFlags & path.right)) continue;
      const int backRank = s ? 56 : 0;
      FUZZ_CHECK(path.rookFrom >= 0 && (kingSquare[s] & 0x38) == backRank);
      FUZZ_CHECK(pieceSets[rook] & sideSets[s] & squareMask[path.rookFrom]);
      FUZZ_CHECK(chess960 || (kingSquare[s] == backRank + 4 && path.rookFrom == backRank + (wing ? 7 : 0)));
    }
  }
  int ep = static_cast<int>(stateFlags & epSquareMask);
  if (ep) {
    int forward = side == 0 ? -8 : 8;  // from the square towards the pawn that passed it
    FUZZ_CHECK((ep >> 3) == (side == 0 ? 5 : 2));
    FUZZ_CHECK(pieceSets[pawn] & sideSets[side ^ 1] & squareMask[ep + forward]);
    FUZZ_CHECK(((sideSets[0] | sideSets[1]) & squareMask[ep]) == 0);
  }
}

// Whatever is to move, the other king must not stand attacked.
inline void checkNotLeftInCheck(int side) { FUZZ_CHECK(!isAttacked(kingSquare[side ^ 1], side ^ 1)); }

inline void checkPosition(int side) {
  checkBoard();
  checkFlags(side);
  checkNotLeftInCheck(side);
}

inline bool inList(Move move, const Move *list, int count) {
  for (int i = 0; i < count; ++i) {
    if (list[i] == move) return true;
  }
  return false;
}
