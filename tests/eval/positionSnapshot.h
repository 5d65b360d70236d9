// The evaluation and the exchange evaluator must leave the position exactly
// as they found it; a snapshot of every global they could touch shows it.
#pragma once

#include <cstring>

#include "board/board.h"

struct PositionSnapshot {
  Bitboard pieces[8];
  Bitboard sides[2];
  int32_t kings[2];
  uint32_t flags;
  uint32_t counters;
  int32_t material;
  uint64_t key;
};

inline PositionSnapshot takeSnapshot() {
  PositionSnapshot s;
  std::memcpy(s.pieces, pieceSets, sizeof s.pieces);
  std::memcpy(s.sides, sideSets, sizeof s.sides);
  std::memcpy(s.kings, kingSquare, sizeof s.kings);
  s.flags = stateFlags;
  s.counters = moveCounters;
  s.material = materialScore;
  s.key = positionKey;
  return s;
}

inline bool operator==(const PositionSnapshot &a, const PositionSnapshot &b) {
  return std::memcmp(a.pieces, b.pieces, sizeof a.pieces) == 0 &&
         std::memcmp(a.sides, b.sides, sizeof a.sides) == 0 &&
         std::memcmp(a.kings, b.kings, sizeof a.kings) == 0 && a.flags == b.flags &&
         a.counters == b.counters && a.material == b.material && a.key == b.key;
}
