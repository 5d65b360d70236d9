#include <cstdio>
#include <cstring>
#include <thread>

#include "protocol/protocol.h"

namespace {

// The whole text must be one number, blanks around it allowed.
bool readNumber(const char *text, int &value) {
  int number = 0;
  if (!readInt(text, number)) return false;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
  if (*text) return false;
  value = number;
  return true;
}

// The refused text as it was given, without its line end, and cut short.
int shownLength(const char *text) {
  const size_t length = std::strcspn(text, "\r\n");
  return static_cast<int>(length < 40 ? length : 40);
}

char refusal[128];

}  // namespace

const char *applyThreads(const char *text) {
  int count = 0;
  if (readNumber(text, count) && setSearchThreads(count)) return nullptr;
  std::snprintf(refusal, sizeof refusal, "Bad thread count \"%.*s\": 1 to %d (%d kept)", shownLength(text),
                text, maxSearchThreads, searchThreads());
  return refusal;
}

// xboard's cores is the most the engine may use, so it takes no more threads
// than the machine runs at once.
const char *applyCores(const char *text) {
  int count = 0;
  if (readNumber(text, count) && count >= 1) {
    const int machine = static_cast<int>(std::thread::hardware_concurrency());
    if (machine > 0 && count > machine) count = machine;
    if (setSearchThreads(count < maxSearchThreads ? count : maxSearchThreads)) return nullptr;
  }
  std::snprintf(refusal, sizeof refusal, "Bad core count \"%.*s\": 1 or more (%d kept)", shownLength(text),
                text, searchThreads());
  return refusal;
}

const char *applyHash(const char *text) {
  int mb = 0;
  if (readNumber(text, mb) && setHashMb(mb)) return nullptr;
  std::snprintf(refusal, sizeof refusal, "Bad hash size \"%.*s\": %d to %d MB (%d kept)", shownLength(text),
                text, defaultHashMb, hashMbLimit(), hashMb());
  return refusal;
}

void applyThreadsOrTell(const char *text) {
  if (const char *reason = applyThreads(text)) std::printf("tellusererror %s\n", reason);
}

void applyCoresOrTell(const char *text) {
  if (const char *reason = applyCores(text)) std::printf("tellusererror %s\n", reason);
}

void applyHashOrTell(const char *text) {
  if (const char *reason = applyHash(text)) std::printf("tellusererror %s\n", reason);
}
