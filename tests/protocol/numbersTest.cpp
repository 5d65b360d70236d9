// The number reader of the command text.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "protocol/game/game.h"

namespace {

TEST(Numbers, ReadsAnIntegerAtTheCursorAndStopsAfterIt) {
  const struct {
    const char *text;
    bool read;
    int64_t value;
    const char *rest;  // what the cursor points to afterwards
  } cases[] = {
      {"42", true, 42, ""},
      {"  -7 next", true, -7, " next"},
      {"+3:30", true, 3, ":30"},
      {"12x", true, 12, "x"},
      {"\t\n5", true, 5, ""},
      {"9223372036854775807", true, INT64_MAX, ""},
      {"9223372036854775808", false, 0, "9223372036854775808"},
      {"x12", false, 0, "x12"},
      {"- 5", false, 0, "- 5"},
      {"", false, 0, ""},
  };
  for (const auto &c : cases) {
    const char *cursor = c.text;
    int64_t value = 0;
    EXPECT_EQ(readInt64(cursor, value), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(std::string(cursor), c.rest) << c.text;
  }
}

TEST(Numbers, AnIntMustFitInAnInt) {
  const struct {
    const char *text;
    bool read;
    int value;
  } cases[] = {
      {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
      {"2147483648", false, 99},     {"4294967303", false, 99},  // not 7, as a wrapping reader would give
      {"-2147483649", false, 99},
  };
  for (const auto &c : cases) {
    const char *cursor = c.text;
    int value = 99;
    EXPECT_EQ(readInt(cursor, value), c.read) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(cursor, c.read ? c.text + std::string(c.text).size() : c.text) << c.text;
  }
}

// Clocks and time controls take a number beyond the range as its end.
TEST(Numbers, ASaturatedReadTakesTheNearestEndOfTheRange) {
  const struct {
    const char *text;
    bool read;
    int64_t wide;
    int narrow;
  } cases[] = {
      {"42 x", true, 42, 42},
      {"2147483648", true, 2147483648, INT_MAX},
      {"-2147483649", true, -2147483649, INT_MIN},
      {"9223372036854775808", true, INT64_MAX, INT_MAX},
      {"-99999999999999999999999", true, INT64_MIN, INT_MIN},
      {"x", false, 7, 7},
  };
  for (const auto &c : cases) {
    const char *wideCursor = c.text, *narrowCursor = c.text;
    int64_t wide = 7;
    int narrow = 7;
    EXPECT_EQ(readSaturatedInt64(wideCursor, wide), c.read) << c.text;
    EXPECT_EQ(readSaturatedInt(narrowCursor, narrow), c.read) << c.text;
    EXPECT_EQ(wide, c.wide) << c.text;
    EXPECT_EQ(narrow, c.narrow) << c.text;
    // Past the digits, all of them, when read.
    const std::string rest = c.read ? std::string(c.text).substr(std::strspn(c.text, "-0123456789")) : c.text;
    EXPECT_EQ(std::string(wideCursor), rest) << c.text;
    EXPECT_EQ(std::string(narrowCursor), rest) << c.text;
  }
}

}  // namespace
