#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

#include "protocol/game/inputLines.h"

// A blocking read is the one way in that every kind of standard input
// offers: a Windows console or pipe, a pipe from a Linux parent under a
// compatibility layer (where a pipe cannot be peeked), and a Linux pipe,
// terminal or file.
#ifdef _WIN32
size_t standardInputSource(char *buffer, size_t size) {
  DWORD got = 0;
  const DWORD wanted = size < 0x40000000 ? static_cast<DWORD>(size) : 0x40000000;
  if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, wanted, &got, nullptr)) return 0;
  return got;
}
#else
size_t standardInputSource(char *buffer, size_t size) {
  ssize_t got;
  do got = read(0, buffer, size);
  while (got < 0 && errno == EINTR);
  return got > 0 ? static_cast<size_t>(got) : 0;
}
#endif
