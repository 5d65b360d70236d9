#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "protocol/game/inputLines.h"
#include "protocol/uci/uci.h"

namespace {

// Lines kept during a search, each with its terminating NUL, oldest first.
constexpr size_t keptSize = 1 << 20;
char kept[keptSize];
size_t keptStart = 0, keptEnd = 0;

char command[inputLineLimit + 1];  // the line handed out

void handOut(const char *text, size_t length) {
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n')) --length;
  std::memcpy(command, text, length);
  command[length] = 0;
}

bool takeLine(char *&line, bool wait) {
  InputLine input;
  while (takeInputLine(input, wait)) {
    // No interface sends such a line; dropping it keeps the lines after it.
    if (input.tooLong) {
      uciPrint("info string line longer than %u bytes ignored", static_cast<unsigned>(inputLineLimit));
      continue;
    }
    handOut(input.text, input.length);
    line = command;
    return true;
  }
  return false;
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

bool uciInputEnded() { return inputFinished(); }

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
  static char text[inputLineLimit + 65];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof text - 1, format, args);
  va_end(args);
  if (length < 0) return;
  size_t size = static_cast<size_t>(length) < sizeof text - 1 ? static_cast<size_t>(length) : sizeof text - 2;
  text[size] = '\n';
  std::fwrite(text, 1, size + 1, stdout);
}
