// Writes the image of a book file as C++ source: the file's bytes and what
// the engine's loading of it leaves behind, for the engine to set up at
// start-up instead of replaying every line (book/book.h, BookImage).
//   kestrova-bookimage BOOK OUTPUT.cpp
// The replay is the engine's own, as newGame runs it. A book that refuses a
// move or ends a game prints or records something on the way, so it gets an
// image without bytes, which matches no file.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "book/book.h"
#include "protocol/game/game.h"
#include "protocol/xboard/xboard.h"

namespace {

int refusals = 0;

int countingPlayer(char *text, int side, Move *slot) {
  int result = tryUserMove(text, side, slot);
  if (result < 0) ++refusals;
  return result;
}

// A string literal that holds the bytes exactly: octal escapes of three
// digits, so that no digit after one can be read as part of it.
void writeBytes(std::FILE *out, const std::string &bytes) {
  std::fputs("    \"", out);
  int column = 0;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      std::fputc(c, out);
      ++column;
    } else {
      std::fprintf(out, "\\%03o", c);
      column += 4;
    }
    if (column >= 96) {
      std::fputs("\"\n    \"", out);
      column = 0;
    }
  }
  std::fputs("\"", out);
}

template <typename T>
void writeArray(std::FILE *out, const char *type, const char *name, const T *values, int count) {
  std::fprintf(out, "const %s %s[] = {", type, name);
  for (int i = 0; i < count; ++i)
    std::fprintf(out, "%s%lluull,", i % 8 ? " " : "\n    ", static_cast<unsigned long long>(values[i]));
  // Never empty: a closing 0 that no count reaches.
  std::fprintf(out, "\n    0};\n");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestrova-bookimage BOOK OUTPUT.cpp\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool readable = static_cast<bool>(in) || in.eof();

  initZobrist();
  initSquareMask();
  initAttackTables();
  bookFileName = argv[1];
  installedBookFile = nullptr;
  // Unwritten rows are told by their first entry, which no move word is.
  constexpr Move unwritten = ~Move{0};
  for (auto &row : bookLines) row[0] = unwritten;
  beginBookReplay();
  loadBook(countingPlayer);
  endBookReplay();
  bool usable = readable && in.is_open() && refusals == 0 && gameOver == 0;

  static uint8_t rowLengths[bookRows];
  static Move entries[bookRows * bookPlies];
  static uint8_t lineSides[bookRows];
  int rows = 0, entryCount = 0, plies = 0, keyCount = 0;
  for (; rows < bookRows && bookLines[rows][0] != unwritten; ++rows) {
    int length = 0;
    while (bookLines[rows][length] != 0) ++length;
    ++length;
    rowLengths[rows] = static_cast<uint8_t>(length);
    std::memcpy(entries + entryCount, bookLines[rows], length * sizeof(Move));
    entryCount += length;
    plies += length - 1;
    // A line of n moves wrote the keys of its positions 0..n.
    if (length > keyCount) keyCount = length;
  }
  for (int row = 0; row < bookRows; ++row) lineSides[row] = static_cast<uint8_t>(bookLineSide[row]);

  std::string temporary = std::string(argv[2]) + ".part";
  std::FILE *out = std::fopen(temporary.c_str(), "w");
  if (!out) {
    std::perror(temporary.c_str());
    return 1;
  }
  std::fprintf(out, "// Written by kestrova-bookimage from %s; do not edit.\n#include \"book/book.h\"\n\n",
               argv[1]);
  std::fprintf(out, "namespace {\n\nconst char bytes[] =\n");
  writeBytes(out, usable ? bytes : std::string());
  std::fprintf(out, ";\n");
  writeArray(out, "uint8_t", "rowLengths", rowLengths, rows);
  writeArray(out, "Move", "entries", entries, entryCount);
  writeArray(out, "uint8_t", "lineSides", lineSides, bookRows);
  writeArray(out, "uint64_t", "keys", keyHistory, keyCount);
  writeArray(out, "Move", "listed", moveLists[0], moveCount[0]);
  std::fprintf(out, "\n}  // namespace\n\n");
  std::fprintf(out,
               "extern const BookImage shippedBook = {%s, %zu, %d, rowLengths, entries, lineSides, {%d, %d}, "
               "%d, %d, keys, %d, "
               "listed};\n",
               usable ? "bytes" : "nullptr", usable ? bytes.size() : 0, rows, bookCount[0], bookCount[1],
               plies, keyCount, moveCount[0]);
  if (std::fclose(out) != 0 || std::rename(temporary.c_str(), argv[2]) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  if (!usable) std::fprintf(stderr, "kestrova-bookimage: %s has no image; the engine replays it\n", argv[1]);
  return 0;
}
