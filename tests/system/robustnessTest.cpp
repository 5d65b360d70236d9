// The engine under bad or hostile conditions: a flood of random input, an
// interface that stops reading, and lines arriving while it ponders.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/system/systemTestUtil.h"

namespace {

struct Random {
  uint64_t state;
  uint64_t next() {
    state += 0x9e3779b97f4a7c15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }
  template <size_t N>
  const char *pick(const char *const (&table)[N]) {
    return table[below(N)];
  }
};

const char *const words[] = {"xboard",   "force",    "setboard", "sd",       "time",    "level",   "hard",
                             "easy",     "post",     "nopost",   "result",   "undo",    "otim",    "computer",
                             "protover", "accepted", "random",   "rating",   "name",    "ping",    "white",
                             "black",    "?",        "draw",     "usermove", "st",      "analyze", "edit",
                             ".",        "hint",     "bk",       "remove",   "memory",  "cores",   "option",
                             "pause",    "resume",   "exit",     "ics",      "xboardx", "sdx",     "levels",
                             "",         " ",        "\t",       "0-1",      "1/2-1/2", "*"};
const char *const numbers[] = {"0",   "1",    "-1",         "2",           "40",        "63",   "64",
                               "100", "1:30", "0:00",       "x",           "+5",        "0x10", "1e9",
                               "-0",  "007",  "2147483647", "-2147483648", "4294967296"};
const char *const fens[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
    "k7/8/1K6/8/8/8/8/7R b - - 99 200",
};
const char fenAlphabet[] = "pnbrqkPNBRQK12345678/ -wbKQkqa3h6";

std::string moveLike(Random &r) {
  static const char *const forms[] = {"O-O",   "O-O-O",  "O-O+", "e8=Q",  "exd5", "Nf3",
                                      "Qxh7+", "a1a1",   "i9j0", "e2",    "N",    "x",
                                      "Kc8",   "bxa8=N", "R1a3", "e7e8q", "e7e8k"};
  if (r.below(3) == 0) return r.pick(forms);
  std::string m;
  for (int i = 0; i < 2; ++i) {
    m += static_cast<char>('a' + r.below(8));
    m += static_cast<char>('1' + r.below(8));
  }
  if (r.below(8) == 0) m += "nbrqkx"[r.below(6)];
  return m;
}

std::string fenLike(Random &r) {
  std::string f = r.pick(fens);
  for (size_t edits = r.below(4); edits > 0; --edits) {
    size_t at = r.below(f.size());
    switch (r.below(4)) {
      case 0:
        f[at] = fenAlphabet[r.below(sizeof fenAlphabet - 1)];
        break;
      case 1:
        f.erase(at, 1 + r.below(8));
        break;
      case 2:
        f.insert(at, std::string(1 + r.below(100), fenAlphabet[r.below(sizeof fenAlphabet - 1)]));
        break;
      default:
        f += std::string(" ") + r.pick(numbers);
        break;
    }
  }
  return f;
}

std::string bytes(Random &r, size_t length) {
  std::string b;
  for (size_t i = 0; i < length; ++i) {
    char c = static_cast<char>(r.below(256));
    b += c == '\n' ? '\0' : c;
  }
  return b;
}

// One line of the flood, without its newline.
std::string randomLine(Random &r) {
  switch (r.below(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
      return r.pick(words);
    case 5:
    case 6:
    case 7:
      return std::string(r.pick(words)) + " " + r.pick(numbers) +
             (r.below(2) ? std::string(" ") + r.pick(numbers) : "");
    case 8:
    case 9:
    case 10:
    case 11:
      return moveLike(r);
    case 12:
    case 13:
      return "setboard " + fenLike(r);
    case 14:
      return fenLike(r);
    case 15:
    case 16:
      return bytes(r, 1 + r.below(40));
    case 17: {
      std::string salad;
      for (size_t n = 1 + r.below(6); n > 0; --n)
        salad += std::string(r.pick(words)) + " " + moveLike(r) + " ";
      return salad;
    }
    case 18:
      return r.below(200) == 0 ? bytes(r, 10000) : std::string(r.pick(words)) + bytes(r, r.below(300));
    default:
      return r.pick(numbers);
  }
}

// Lines other than the deliberate ones must not start a game, a search or
// the end: the interpreter looks only at the leading characters of each
// piece it reads, and a piece can begin anywhere in a long line.
bool harmless(const std::string &line) {
  for (const char *word : {"quit", "go", "new", "sync-"}) {
    if (line.find(word) != std::string::npos) return false;
  }
  return true;
}

// The flood as a list of chunks, each of whole lines and small enough to
// sit in the pipe at once, so that writing it never waits for the engine.
std::vector<std::string> floodChunks(int lines, uint64_t seed) {
  constexpr size_t chunkLimit = 32 * 1024;
  Random r{seed};
  std::vector<std::string> chunks(1);
  std::string pending;  // a line sent without its newline runs on into the next one
  for (int i = 0; i < lines;) {
    std::string text;
    uint64_t roll = r.below(1000);
    if (roll < 2 && pending.empty()) {
      // The engine thinks at once, and the next line stops it at the first
      // poll; the depth limit keeps the search short either way.
      text = "sd 1\ngo\nforce\n";
    } else if (roll < 4 && pending.empty()) {
      text = "new\nforce\n";
    } else {
      std::string line = pending + randomLine(r);
      if (!harmless(line)) continue;
      if (r.below(50) == 0 && line.size() < 1000) {
        pending = line;
        ++i;
        continue;
      }
      pending.clear();
      text = line + "\n";
    }
    ++i;
    if (chunks.back().size() + text.size() > chunkLimit) chunks.emplace_back();
    chunks.back() += text;
  }
  return chunks;
}

std::string lastPart(const std::string &text, size_t length) {
  return text.size() > length ? text.substr(text.size() - length) : text;
}

// Reads up to the reply to the marker line; false when it never comes.
bool syncWith(EngineSession &engine, int marker) {
  std::string expected = unknown("sync-" + std::to_string(marker) + "\n");
  engine.send("sync-" + std::to_string(marker) + "\n");
  std::string reply = expected.substr(0, expected.size() - 1);
  for (;;) {
    std::string line = engine.readLine(30000);
    if (line.empty()) return false;
    if (line == reply) return engine.readLine(30000) == "\n";
  }
}

// The flood is cut into parts that run side by side, each in an engine of
// its own; together they send every line of the one flood from one seed.
constexpr int floodParts = 8;

// An engine started while this lives may have at most 1 GB of data: a
// "memory" line of the flood then takes the hash tables to half of that,
// where without a limit each part's engine could take half the machine's
// memory, and several at once more than there is.
class EngineDataLimit {
 public:
  EngineDataLimit() {
    getrlimit(RLIMIT_DATA, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = std::min<rlim_t>(saved_.rlim_max, rlim_t{1} << 30);
    setrlimit(RLIMIT_DATA, &limited);
  }
  ~EngineDataLimit() { setrlimit(RLIMIT_DATA, &saved_); }

 private:
  rlimit saved_{};
};

// A sanitizer's shadow memory counts as data, so that an engine built with
// one cannot start under the limit: there the parts take turns instead,
// each holding a lock on one file while it runs.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

class TurnOfThePart {
 public:
  TurnOfThePart() : fd_(open("/tmp/kestrova-random-lines.lock", O_CREAT | O_RDWR, 0666)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~TurnOfThePart() {
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_;
};

class RandomLines : public ::testing::TestWithParam<int> {};

TEST_P(RandomLines, LeaveTheEngineAnswering) {
  static const std::vector<std::string> chunks = floodChunks(100000, 0x6b657374726f7661ull);
  const size_t part = static_cast<size_t>(GetParam());
  const size_t first = chunks.size() * part / floodParts, end = chunks.size() * (part + 1) / floodParts;
  ASSERT_LT(first, end);
  const std::string dir = makeTempDir();
  std::optional<TurnOfThePart> turn;
  std::optional<EngineDataLimit> limit;
  if (sanitized)
    turn.emplace();
  else
    limit.emplace();
  EngineSession engine({}, dir);
  limit.reset();
  engine.send("force\n");
  for (size_t i = first; i < end; ++i) {
    engine.send(chunks[i]);
    if (!syncWith(engine, static_cast<int>(i))) {
      engine.closeInput();
      int status = engine.wait(10000);  // and the whole of standard error, a sanitizer's report included
      FAIL() << "no reply after chunk " << i << " of " << chunks.size() << ", exit status " << status
             << "; the end of standard error:\n"
             << lastPart(engine.err(), 3000);
    }
  }
  engine.send("xboard\n");
  EXPECT_EQ(readFeatureLines(engine), featureLine);
  size_t printed = engine.out().size();
  engine.send("quit\n");
  EXPECT_EQ(engine.wait(10000), 0);
  EXPECT_EQ(engine.out().size(), printed);
}

INSTANTIATE_TEST_SUITE_P(Robustness, RandomLines, ::testing::Range(0, floodParts),
                         [](const auto &instance) { return "Part" + std::to_string(instance.param); });

// An engine whose standard output nobody reads any more: the read end is
// closed at once.
class UnreadEngine {
 public:
  explicit UnreadEngine(bool ignoreBrokenPipe) {
    int in[2], out[2];
    if (pipe(in) || pipe(out)) throw std::runtime_error("pipe failed");
    std::string binary = engineBinary();
    pid_ = fork();
    if (pid_ == 0) {
      // The disposition is inherited through exec: an interface may well
      // have ignored the signal itself.
      signal(SIGPIPE, ignoreBrokenPipe ? SIG_IGN : SIG_DFL);
      dup2(in[0], 0);
      dup2(out[1], 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      for (int fd : {in[0], in[1], out[0], out[1], null}) close(fd);
      execl(binary.c_str(), binary.c_str(), static_cast<char *>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(out[0]);
    input_ = in[1];
    signal(SIGPIPE, SIG_IGN);  // for our own writes once the engine has gone
  }
  ~UnreadEngine() {
    closeInput();
    if (status_ == -1) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  void send(const std::string &text) {
    if (input_ >= 0 && write(input_, text.data(), text.size()) < 0) closeInput();
  }
  void closeInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  // Exit status or 128 + signal; -1 while it still runs.
  int status() {
    int raw = 0;
    if (status_ == -1 && waitpid(pid_, &raw, WNOHANG) == pid_) {
      status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    }
    return status_;
  }
  // Sends text every 10 ms (once when repeat is false) until the engine
  // ends or the time is up.
  int feed(const std::string &text, bool repeat, int ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (bool first = true; status() == -1 && std::chrono::steady_clock::now() < end; first = false) {
      if (first || repeat) send(text);
      usleep(10 * 1000);
    }
    return status();
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int status_ = -1;
};

struct UnreadCase {
  const char *name;
  std::string input;
  bool repeat;
};

const UnreadCase unreadCases[] = {
    {"replies", "xboard\n", true},
    {"thinking", "sd 40\npost\ngo\n", false},
    {"pondering", "sd 40\nhard\ne2e4\n", false},
};

TEST(Robustness, UnreadOutputEndsTheEngineByBrokenPipe) {
  for (const UnreadCase &c : unreadCases) {
    UnreadEngine engine(false);
    EXPECT_EQ(engine.feed(c.input, c.repeat, 5000), 128 + SIGPIPE) << c.name;
  }
}

// With the signal ignored every write fails quietly; whether or not the
// engine notices, the end of its input must end it at once, in a search too,
// and without a crash.
TEST(Robustness, UnreadOutputWithBrokenPipeIgnoredEndsAtTheEndOfInput) {
  for (const UnreadCase &c : unreadCases) {
    UnreadEngine engine(true);
    engine.feed(c.input, c.repeat, 300);
    engine.closeInput();
    int status = engine.feed("", false, 5000);
    EXPECT_TRUE(status == 0 || status == 128 + SIGPIPE) << c.name << ": status " << status;
  }
}

// Lines that arrive while the engine thinks on the opponent's time stop the
// ponder search and are then carried out: a move is played and answered, a
// command answered. The depth limit is out of reach, so only the line can
// have ended each search.
TEST(Robustness, LinesDuringPonderingAreCarriedOut) {
  EngineSession engine({}, makeTempDir());
  engine.send("sd 40\ntime 100\nhard\n");
  std::string pondering;
  while (iterationDepths(pondering).size() < 5) {
    std::string line = engine.readLine(20000);
    ASSERT_FALSE(line.empty()) << pondering;
    pondering += line;
  }
  engine.send("e2e4\n");
  std::string reply = readUntilSummary(engine);
  ASSERT_NE(reply.find("\n1. ... "), std::string::npos) << reply;
  // After its own move it ponders on White's second move.
  std::string again;
  while (iterationDepths(again).size() < 3) {
    std::string line = engine.readLine(20000);
    ASSERT_FALSE(line.empty()) << again;
    again += line;
  }
  engine.send("xboard\n");
  ASSERT_TRUE(engine.waitFor(featureLine, 5000));
  // Both moves stand on the board: White's e-pawn has gone from e2.
  engine.send("force\ne2e4\nd2d4\nquit\n");
  EXPECT_EQ(engine.wait(10000), 0);
  EXPECT_EQ(engine.out().substr(engine.out().find(featureLine)), featureLine + unknown("e2e4\n"));
}

}  // namespace
