/*
 * Parses decimal command text through strtoll, in a strict pair that refuses overflow and a
 * saturating pair that clamps it.
 */
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "protocol/game/game.h"

bool readInt64(const char *&cursor, int64_t &value) {
  char *end = nullptr;
  // strtoll sets errno on overflow but never clears it, so a stale ERANGE would refuse a good
  // number.
  errno = 0;
  const long long number = std::strtoll(cursor, &end, 10);
  if (end == cursor || errno == ERANGE) return false;
  value = number;
  cursor = end;
  return true;
}

bool readInt(const char *&cursor, int &value) {
  // Works on a copy: 3000000000 parses but exceeds int, and the caller's cursor must then stay
  // put.
  const char *text = cursor;
  int64_t number = 0;
  if (!readInt64(text, number) || number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  cursor = text;
  return true;
}

bool readSaturatedInt64(const char *&cursor, int64_t &value) {
  char *end = nullptr;
  // Out of range, strtoll gives the nearest end of it.
  const long long number = std::strtoll(cursor, &end, 10);
  if (end == cursor) return false;
  value = number;
  cursor = end;
  return true;
}

bool readSaturatedInt(const char *&cursor, int &value) {
  int64_t number = 0;
  if (!readSaturatedInt64(cursor, number)) return false;
  // 3000000000 becomes INT_MAX, 2147483647.
  value = number < INT_MIN ? INT_MIN : number > INT_MAX ? INT_MAX : static_cast<int>(number);
  return true;
}
