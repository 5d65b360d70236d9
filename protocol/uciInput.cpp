#include <poll.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "protocol/uci.h"

namespace {

// Room for a game of thousands of plies in one "position" line.
constexpr size_t inputSize = 1 << 20;
char input[inputSize];
size_t inputStart = 0, inputEnd = 0;
bool ended = false;
bool skipping = false;  // inside a line longer than the buffer

// Lines kept during a search, each with its terminating NUL, oldest first.
constexpr size_t keptSize = 1 << 20;
char kept[keptSize];
size_t keptStart = 0, keptEnd = 0;

char command[inputSize];  // the line handed out

bool inputReadable(bool wait) {
  pollfd fd = {0, POLLIN, 0};
  int ready;
  do ready = poll(&fd, 1, wait ? -1 : 0);
  while (ready < 0 && errno == EINTR);
  return ready != 0;  // an error counts: the read then meets it
}

// Reads what standard input holds into the buffer; false when nothing came.
bool fillInput(bool wait) {
  if (ended || !inputReadable(wait)) return false;
  if (inputStart > 0) {
    std::memmove(input, input + inputStart, inputEnd - inputStart);
    inputEnd -= inputStart;
    inputStart = 0;
  }
  ssize_t n;
  do n = read(0, input + inputEnd, inputSize - inputEnd);
  while (n < 0 && errno == EINTR);
  if (n <= 0) {
    ended = true;
    return false;
  }
  inputEnd += static_cast<size_t>(n);
  return true;
}

void handOut(const char *text, size_t length) {
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) --length;
  std::memcpy(command, text, length);
  command[length] = 0;
}

bool takeLine(char *&line, bool wait) {
  for (;;) {
    char *start = input + inputStart;
    size_t held = inputEnd - inputStart;
    if (char *newline = static_cast<char *>(std::memchr(start, '\n', held))) {
      size_t length = static_cast<size_t>(newline - start);
      inputStart += length + 1;
      if (skipping) {
        skipping = false;
        continue;
      }
      handOut(start, length);
      line = command;
      return true;
    }
    if (held == inputSize) {
      // No interface sends such a line; dropping it keeps the lines after it.
      uciPrint("info string line longer than %zu bytes ignored", inputSize - 1);
      skipping = true;
      inputStart = inputEnd = 0;
    }
    if (!fillInput(wait)) {
      if (!ended || inputStart == inputEnd) return false;
      // The last line of the input may lack its newline.
      char *last = input + inputStart;
      size_t length = inputEnd - inputStart;
      inputStart = inputEnd;
      if (skipping) return false;
      handOut(last, length);
      line = command;
      return true;
    }
  }
}

}  // namespace

bool nextUciCommand(char *&line) {
  if (keptStart < keptEnd) {
    size_t length = std::strlen(kept + keptStart);
    handOut(kept + keptStart, length);
    keptStart += length + 1;
    if (keptStart == keptEnd) keptStart = keptEnd = 0;
    line = command;
    return true;
  }
  return takeLine(line, true);
}

bool waitUciLine(char *&line) { return takeLine(line, true); }

bool pollUciLine(char *&line) { return takeLine(line, false); }

void keepForAfterSearch(const char *line) {
  size_t length = std::strlen(line);
  if (keptEnd + length + 1 > keptSize) {
    uciPrint("info string too many commands during the search, ignored: %.40s", line);
    return;
  }
  std::memcpy(kept + keptEnd, line, length + 1);
  keptEnd += length + 1;
}

bool uciInputEnded() { return ended && inputStart == inputEnd; }

void putBackUciInput(const char *text) {
  // Nothing has been read into the buffer yet, so the text goes at its
  // start and the rest of its line, if it was cut, joins it there.
  size_t length = std::strlen(text);
  if (length > inputSize - (inputEnd - inputStart)) length = inputSize - (inputEnd - inputStart);
  std::memmove(input + length, input + inputStart, inputEnd - inputStart);
  inputEnd = inputEnd - inputStart + length;
  inputStart = 0;
  std::memcpy(input, text, length);
}

char *nextWord(char *&cursor) {
  while (*cursor && std::isspace(static_cast<unsigned char>(*cursor))) ++cursor;
  if (!*cursor) return nullptr;
  char *word = cursor;
  while (*cursor && !std::isspace(static_cast<unsigned char>(*cursor))) ++cursor;
  if (*cursor) *cursor++ = 0;
  return word;
}

bool sameWord(const char *a, const char *b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
      return false;
  }
  return *a == *b;
}

bool firstWordIs(const char *line, const char *word) {
  while (*line && std::isspace(static_cast<unsigned char>(*line))) ++line;
  size_t length = std::strlen(word);
  return std::strncmp(line, word, length) == 0 &&
         (line[length] == 0 || std::isspace(static_cast<unsigned char>(line[length])));
}

void uciPrint(const char *format, ...) {
  static char text[inputSize + 64];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof text - 1, format, args);
  va_end(args);
  if (length < 0) return;
  size_t size = static_cast<size_t>(length) < sizeof text - 1 ? static_cast<size_t>(length) : sizeof text - 2;
  text[size] = '\n';
  std::fwrite(text, 1, size + 1, stdout);
}
