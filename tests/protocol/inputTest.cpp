// The input poll on a pipe in place of standard input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "protocol/protocol.h"

namespace {

// Puts a descriptor in place of standard input for the test's length.
class StandardInput {
 public:
  explicit StandardInput(int fd) : saved_(dup(0)) { dup2(fd, 0); }
  ~StandardInput() {
    dup2(saved_, 0);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(InputWaiting, PipeReportsWaitingBytesWithoutTakingThem) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  StandardInput input(fds[0]);
  EXPECT_EQ(inputWaiting(), 0);
  ASSERT_EQ(write(fds[1], "e2e4\n", 5), 5);
  EXPECT_EQ(inputWaiting(), 5);
  EXPECT_EQ(inputWaiting(), 5);  // nothing was consumed
  char text[8] = {};
  ASSERT_EQ(read(0, text, sizeof text), 5);
  EXPECT_STREQ(text, "e2e4\n");
  EXPECT_EQ(inputWaiting(), 0);
  // The writer has gone: the end of the input counts as input, so that a
  // search stops and the reader meets the end.
  close(fds[1]);
  EXPECT_NE(inputWaiting(), 0);
  close(fds[0]);
}

TEST(InputWaiting, DescriptorThatCannotBeQueriedCountsAsInput) {
  int devNull = open("/dev/null", O_RDONLY);
  ASSERT_GE(devNull, 0);
  {
    StandardInput input(devNull);
    EXPECT_NE(inputWaiting(), 0);
  }
  close(devNull);
  // No standard input at all.
  int saved = dup(0);
  close(0);
  EXPECT_NE(inputWaiting(), 0);
  dup2(saved, 0);
  close(saved);
}

}  // namespace
