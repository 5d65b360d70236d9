// A copy of every position global that make/unmake, the generators, the
// evaluation and the search must leave as they found it, for the tests that
// check they do.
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
  int32_t side;

  void take() {
    std::memcpy(pieces, pieceSets, sizeof pieces);
    std::memcpy(sides, sideSets, sizeof sides);
    std::memcpy(kings, kingSquare, sizeof kings);
    flags = stateFlags;
    counters = moveCounters;
    material = materialScore;
    key = positionKey;
    side = sideToMove;
  }
  void put() const {
    std::memcpy(pieceSets, pieces, sizeof pieces);
    std::memcpy(sideSets, sides, sizeof sides);
    std::memcpy(kingSquare, kings, sizeof kings);
    stateFlags = flags;
    moveCounters = counters;
    materialScore = material;
    positionKey = key;
    sideToMove = side;
  }
  // Field by field: the padding of the record is not part of the position.
  bool operator==(const PositionSnapshot &o) const {
    return std::memcmp(pieces, o.pieces, sizeof pieces) == 0 &&
           std::memcmp(sides, o.sides, sizeof sides) == 0 && kings[0] == o.kings[0] &&
           kings[1] == o.kings[1] && flags == o.flags && counters == o.counters && material == o.material &&
           key == o.key && side == o.side;
  }
};

inline PositionSnapshot takeSnapshot() {
  PositionSnapshot s;
  s.take();
  return s;
}

inline void restoreSnapshot(const PositionSnapshot &s) { s.put(); }
