// Lines as the interfaces send them: with either line end, and longer than
// the front ends take.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/system/systemTestUtil.h"

namespace {

std::string withCarriageReturns(const std::string &text) {
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

// The figures that the clock makes vary from run to run.
std::string withoutTimes(const std::string &out) {
  return std::regex_replace(out, std::regex(" (nps|time) \\d+"), "");
}

// The session's output up to its last reply; the input is then closed, which
// ends the engine. A quit sent at once would stop the search at a moment of
// its own.
std::string play(const std::string &session, const std::string &lastReply) {
  EngineSession engine({}, makeTempDir());  // no book here: the search plays
  engine.send(session);
  EXPECT_TRUE(engine.waitFor(lastReply, 20000)) << engine.out();
  engine.closeInput();
  EXPECT_EQ(engine.wait(10000), 0);
  EXPECT_EQ(engine.err(), "");
  return engine.out();
}

TEST(InputLines, CarriageReturnAndNewlineEndALineAsANewlineDoes) {
  const struct {
    const char *protocol, *session, *lastReply;
  } cases[] = {
      {"xboard", "xboard\nprotover 2\nnopost\nhello\nforce\ne2e4\ne7e5\nsd 4\ngo\n", "\nmove "},
      {"uci", "uci\nhello\nposition startpos moves e2e4 e7e5\ngo depth 4\n", "\nbestmove "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.protocol);
    const std::string plain = play(c.session, c.lastReply);
    const std::string crlf = play(withCarriageReturns(c.session), c.lastReply);
    EXPECT_EQ(withoutTimes(crlf), withoutTimes(plain));
    EXPECT_NE(
        plain.find(c.protocol == std::string("xboard") ? "UNKNOWN COMMAND: hello\n\n" : "command: hello\n"),
        std::string::npos)
        << plain;
    EXPECT_EQ(crlf.find('\r'), std::string::npos) << crlf;
  }
}

TEST(InputLines, UciLineLongerThanTheReaderKeepsIsDroppedWithOneMessage) {
  const std::string huge(size_t{1} << 20, 'a');
  EngineRun run = runEngine({}, "uci\n" + huge + "\nposition startpos moves " + huge + "\nisready\nquit\n");
  const std::string message = "info string line longer than 1048575 bytes ignored\n";
  EXPECT_NE(run.out.find(message + message + "readyok\n"), std::string::npos) << run.out.substr(0, 400);
  EXPECT_EQ(run.status, 0);
}

}  // namespace
