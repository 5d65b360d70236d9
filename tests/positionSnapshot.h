// A copy of every position global that make/unmake, the generators, the
// evaluation and the search must leave as they found it, for the tests that
// check they do.
#pragma once

#include "board/board.h"

struct PositionSnapshot : PositionWords {
  void take() { static_cast<PositionWords &>(*this) = savePosition(); }
  void put() const { restorePosition(*this); }
};

inline PositionSnapshot takeSnapshot() {
  PositionSnapshot s;
  s.take();
  return s;
}

inline void restoreSnapshot(const PositionSnapshot &s) { s.put(); }
