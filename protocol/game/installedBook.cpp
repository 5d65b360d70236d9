#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstring>

#include "book/book.h"
#include "protocol/game/game.h"

namespace {

// The path is taken from the program's own file, which nothing outside the
// installation can change. On Windows the book is unpacked beside the
// program; an installed engine on Linux is PREFIX/games/kestrova and its
// book PREFIX/share/games/kestrova/kesbook.pgn.
#ifdef _WIN32
constexpr char bookBesideProgram[] = "\\kesbook.pgn";
constexpr char separator = '\\';
#else
constexpr char bookBesideProgram[] = "/../share/games/kestrova/kesbook.pgn";
constexpr char separator = '/';
#endif
char installedBookPath[4096];

// The program's own path, NUL-terminated, and its length; 0 when unknown.
size_t programPath(char *path, size_t size) {
#ifdef _WIN32
  const DWORD length = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(size));
  if (length == 0 || length >= size) return 0;
#else
  const ssize_t length = readlink("/proc/self/exe", path, size - 1);
  if (length <= 0) return 0;
#endif
  path[length] = 0;
  return static_cast<size_t>(length);
}

}  // namespace

void findInstalledBook() {
  if (!programPath(installedBookPath, sizeof installedBookPath)) return;
  char *slash = std::strrchr(installedBookPath, separator);
  if (!slash ||
      static_cast<size_t>(slash - installedBookPath) + sizeof bookBesideProgram > sizeof installedBookPath)
    return;
  std::memcpy(slash, bookBesideProgram, sizeof bookBesideProgram);
  installedBookFile = installedBookPath;
}
