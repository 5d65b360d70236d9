// Drives the real engine binary through pipes, for protocol tests.
#pragma once

#include <string>
#include <vector>

struct EngineRun {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal, or -1 when it had to be killed
};

// Runs the engine with the given arguments, writes all of input, closes
// standard input and collects both output streams until the process ends.
EngineRun runEngine(const std::vector<std::string> &args, const std::string &input,
                    const std::string &workDir = "", int timeoutMs = 30000);

// A running engine whose input stays open until closeInput; program, when
// given, is started instead of the engine (polyglot, or a shell that starts
// the engine under a limit).
class EngineSession {
 public:
  explicit EngineSession(const std::vector<std::string> &args = {}, const std::string &workDir = "",
                         const std::string &program = "");
  ~EngineSession();
  EngineSession(const EngineSession &) = delete;
  EngineSession &operator=(const EngineSession &) = delete;

  void send(const std::string &text);
  // Reads standard output until all of it read so far (out()) contains
  // needle; false when the time runs out or the output ends first.
  bool waitFor(const std::string &needle, int timeoutMs);
  // Next whole line of standard output (with its newline); empty when the
  // time runs out or the output ends first.
  std::string readLine(int timeoutMs);
  void closeInput();
  // Exit status, or 128 + signal; -1 when the process still runs at the end
  // of the time (it is killed only when the session ends).
  int wait(int timeoutMs);
  const std::string &out() const { return out_; }
  int pid() const { return pid_; }
  std::string err();

 private:
  void pump(int timeoutMs);
  int pid_ = -1, in_ = -1, outFd_ = -1, errFd_ = -1;
  std::string out_, err_;
  size_t lineStart_ = 0;
  int status_ = -1;
  bool exited_ = false;
};

std::string engineBinary();
std::string testDataDir();
// A fresh empty directory for one test (the engine's working directory).
std::string makeTempDir();
void writeFile(const std::string &path, const std::string &text);
