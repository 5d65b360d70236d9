#pragma once

#include <initializer_list>
#include <string>

#include "board/board.h"

inline int sq(const char *name) { return (name[0] - 'a') + 8 * (name[1] - '1'); }

inline Bitboard squares(std::initializer_list<const char *> names) {
  Bitboard set = 0;
  for (const char *n : names) set |= 1ull << sq(n);
  return set;
}

struct TablesReady {
  TablesReady() { initBoardTables(); }
};
