#include "tests/system/engineRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

int msLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

bool readSome(int &fd, std::string &into) {
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  if (n > 0) {
    into.append(buf, static_cast<size_t>(n));
    return true;
  }
  close(fd);
  fd = -1;
  return false;
}

int decodeStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

// KESTROVA_TEST_ENGINE runs the same tests against another build of the
// engine, such as a wrapper that starts the Windows program.
std::string engineBinary() {
  const char *other = std::getenv("KESTROVA_TEST_ENGINE");
  return other && *other ? other : KESTROVA_BINARY;
}
std::string testDataDir() { return KESTROVA_TEST_DATA; }

namespace {

// Every directory a test made is removed when the test program ends.
struct TempDirs {
  std::vector<std::string> made;
  ~TempDirs() {
    std::error_code ignored;
    for (const std::string &dir : made) std::filesystem::remove_all(dir, ignored);
  }
};
TempDirs tempDirs;

}  // namespace

std::string makeTempDir() {
  char pattern[] = "/tmp/kestrova-test-XXXXXX";
  char *dir = mkdtemp(pattern);
  if (!dir) throw std::runtime_error("mkdtemp failed");
  tempDirs.made.push_back(dir);
  return dir;
}

void writeFile(const std::string &path, const std::string &text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
}

EngineSession::EngineSession(const std::vector<std::string> &args, const std::string &workDir,
                             const std::string &program) {
  int inPipe[2], outPipe[2], errPipe[2];
  if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) throw std::runtime_error("pipe failed");
  std::string binary = program.empty() ? engineBinary() : program;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(126);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(binary.c_str()));
    // The thread sanitizer's run plays every session of the engine with
    // helper threads.
    static char threadsOption[] = "-threads";
    char *threads = std::getenv("KESTROVA_TEST_THREADS");
    if (threads && program.empty()) {
      argv.push_back(threadsOption);
      argv.push_back(threads);
    }
    for (auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);
  in_ = inPipe[1];
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  signal(SIGPIPE, SIG_IGN);
}

EngineSession::~EngineSession() {
  closeInput();
  if (!exited_ && pid_ > 0) {
    if (wait(5000) == -1) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  if (outFd_ >= 0) close(outFd_);
  if (errFd_ >= 0) close(errFd_);
}

void EngineSession::send(const std::string &text) {
  size_t done = 0;
  while (in_ >= 0 && done < text.size()) {
    ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

void EngineSession::closeInput() {
  if (in_ >= 0) close(in_);
  in_ = -1;
}

void EngineSession::pump(int timeoutMs) {
  pollfd fds[2];
  int n = 0;
  if (outFd_ >= 0) fds[n++] = {outFd_, POLLIN, 0};
  if (errFd_ >= 0) fds[n++] = {errFd_, POLLIN, 0};
  if (n == 0) {
    if (timeoutMs > 0) usleep(static_cast<useconds_t>(std::min(timeoutMs, 10)) * 1000);
    return;
  }
  if (poll(fds, static_cast<nfds_t>(n), timeoutMs) <= 0) return;
  for (int i = 0; i < n; ++i) {
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    if (fds[i].fd == outFd_)
      readSome(outFd_, out_);
    else
      readSome(errFd_, err_);
  }
}

bool EngineSession::waitFor(const std::string &needle, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (out_.find(needle) == std::string::npos) {
    if (outFd_ < 0 || msLeft(deadline) == 0) return false;
    pump(msLeft(deadline));
  }
  return true;
}

std::string EngineSession::readLine(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    size_t nl = out_.find('\n', lineStart_);
    if (nl != std::string::npos) {
      std::string line = out_.substr(lineStart_, nl + 1 - lineStart_);
      lineStart_ = nl + 1;
      return line;
    }
    if (outFd_ < 0 || msLeft(deadline) == 0) return "";
    pump(msLeft(deadline));
  }
}

int EngineSession::wait(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!exited_) {
    int raw = 0;
    pid_t r = waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      status_ = decodeStatus(raw);
      break;
    }
    if (msLeft(deadline) == 0) return -1;
    pump(std::min(msLeft(deadline), 20));
  }
  while (outFd_ >= 0 || errFd_ >= 0) pump(100);
  return status_;
}

std::string EngineSession::err() {
  pump(0);
  return err_;
}

EngineRun runEngine(const std::vector<std::string> &args, const std::string &input,
                    const std::string &workDir, int timeoutMs) {
  EngineSession session(args, workDir.empty() ? makeTempDir() : workDir);
  session.send(input);
  session.closeInput();
  EngineRun run;
  run.status = session.wait(timeoutMs);
  run.out = session.out();
  run.err = session.err();
  return run;
}
