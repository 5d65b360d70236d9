#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "search/search.h"

namespace {

TEST(NowMillis, CountsMilliseconds) {
  uint64_t before = nowMillis();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  uint64_t after = nowMillis();
  EXPECT_GE(after - before, 30u);
  EXPECT_LT(after - before, 30000u);  // milliseconds, not micro- or nanoseconds
}

}  // namespace
