#include <unistd.h>

#include <cstring>

#include "book/book.h"
#include "protocol/protocol.h"

namespace {

// An installed engine is PREFIX/games/kestrova and its book
// PREFIX/share/games/kestrova/kesbook.pgn. The path is taken from the
// program's own file, which nothing outside the installation can change.
constexpr char bookBesideGames[] = "/../share/games/kestrova/kesbook.pgn";
char installedBookPath[4096];

}  // namespace

void findInstalledBook() {
  ssize_t length = readlink("/proc/self/exe", installedBookPath, sizeof installedBookPath - 1);
  if (length <= 0) return;
  installedBookPath[length] = 0;
  char *slash = std::strrchr(installedBookPath, '/');
  if (!slash ||
      static_cast<size_t>(slash - installedBookPath) + sizeof bookBesideGames > sizeof installedBookPath)
    return;
  std::memcpy(slash, bookBesideGames, sizeof bookBesideGames);
  installedBookFile = installedBookPath;
}
