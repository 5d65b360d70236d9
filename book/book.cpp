#include "book/book.h"

#include <cstdio>
#include <cstring>

Move bookLines[bookRows][bookPlies];
int bookLineSide[bookRows];
int bookCount[2];

const char *bookFileName = "kesbook.pgn";
const char *installedBookFile = nullptr;
int bookActive = 0;

namespace {

constexpr int lastStoredPly = bookPlies - 2;
constexpr size_t longestWord = lineBufferSize - 1;

// The blanks of isspace in the C locale, which the engine keeps.
inline bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The words are read as sscanf's "%254s %254s" would read them, without the
// cost of sscanf, which measures the whole rest of the line at every call:
// blanks skipped, then at most 254 characters up to the next blank. Returns
// where the reading stopped; the word is empty at the end of the text.
const char *readWord(const char *p, char *word) {
  while (*p && isBlank(*p)) ++p;
  size_t n = 0;
  while (p[n] && !isBlank(p[n]) && n < longestWord) {
    word[n] = p[n];
    ++n;
  }
  word[n] = 0;
  return p + n;
}

// The move of a numbered word, as "%*[^.].%254[^.]" reads it: the text after
// the first dot up to the next one ("12.Nf3" gives "Nf3"); nothing when the
// word starts with a dot or has none.
void moveAfterNumber(const char *word, char *text) {
  const char *p = word;
  if (*p == '.') return;
  while (*p && *p != '.') ++p;
  if (*p != '.') return;
  ++p;
  size_t n = 0;
  while (p[n] && p[n] != '.' && n < longestWord) {
    text[n] = p[n];
    ++n;
  }
  text[n] = 0;
}

// [White "Kestrova 5.2.3"] names the engine; only the first eight
// characters of the value are compared, so every version counts.
void readTag(const char *line, int row) {
  char name[lineBufferSize] = "", value[lineBufferSize] = "";
  readWord(readWord(line, name), value);
  if (std::strncmp(value, "\"Kestrova", 8) != 0) return;
  bookLineSide[row] = std::strncmp(name, "[Black", 6) == 0 ? 1 : 0;
}

// The next two blank-separated tokens from *cursor on; a token the line does
// not have is empty. The cursor moves past both and their single blanks.
void nextPair(const char *&cursor, char *white, char *black) {
  readWord(readWord(cursor, white), black);
  size_t step = std::strlen(white) + std::strlen(black) + 2;
  size_t left = std::strlen(cursor);
  cursor += step < left ? step : left;
}

// Replays one game's move text ("1.e4 e5 2.Nf3 Nc6 *") from the start
// position into the row. The first move that fails ends the line: its 0
// ends the line for every reader anyway, and the moves after it would be
// tried for a side that is not to move.
void readMoveLine(const char *line, int row, BookMovePlayer player) {
  Move *entries = bookLines[row];
  setupFen(startFen);
  int ply = 0;
  char white[lineBufferSize], black[lineBufferSize];
  const char *cursor = line;
  nextPair(cursor, white, black);
  while (white[0] >= '1' && white[0] <= '9') {
    char text[lineBufferSize] = "";
    moveAfterNumber(white, text);
    player(text, 0, &entries[ply]);
    if (entries[ply++] == 0 || ply > lastStoredPly) break;
    if (black[0] == 0 || black[0] == '*') break;
    player(black, 1, &entries[ply]);
    if (entries[ply++] == 0 || ply > lastStoredPly) break;
    nextPair(cursor, white, black);
  }
  entries[ply] = 0;
  int side = bookLineSide[row];
  if (entries[0] != 0 && side != deadBookLine) {
    ++bookCount[side];
  } else {
    bookLineSide[row] = deadBookLine;
  }
}

std::FILE *openBookFile() {
  std::FILE *file = std::fopen(bookFileName, "r");
  if (!file && installedBookFile) file = std::fopen(installedBookFile, "r");
  return file;
}

}  // namespace

void loadBook(BookMovePlayer player) {
  // Replayed moves must not prune the lines being read.
  bookActive = 0;
  std::FILE *file = openBookFile();
  bookCount[0] = bookCount[1] = 0;
  for (int &side : bookLineSide) side = deadBookLine;
  if (file) {
    // Read in pieces as the command reader does; each piece is judged by its
    // first character.
    char line[lineBufferSize];
    int row = 0;
    while (row < bookRows && std::fgets(line, lineBufferSize, file)) {
      if (line[0] == '[') {
        readTag(line, row);
      } else if (line[0] == '1') {
        readMoveLine(line, row++, player);
      }
    }
    std::fclose(file);
    // Tags after the last move line marked a row that no line filled.
    if (row < bookRows) bookLineSide[row] = deadBookLine;
  }
  setupFen(startFen);
  bookActive = bookCount[0] > 0 || bookCount[1] > 0;
}

bool loadBookImage(const BookImage &image) {
  if (!image.bytes) return false;
  std::FILE *file = openBookFile();
  if (!file) return false;
  // Compared piece by piece; a file longer than the image fails on its
  // first byte past it.
  char piece[16384];
  size_t offset = 0;
  bool same = true;
  while (same) {
    size_t n = std::fread(piece, 1, sizeof piece, file);
    if (n == 0) break;
    same = n <= image.size - offset && std::memcmp(piece, image.bytes + offset, n) == 0;
    offset += n;
  }
  same = same && offset == image.size && !std::ferror(file);
  std::fclose(file);
  if (!same) return false;

  const Move *entries = image.entries;
  for (int row = 0; row < image.rows; ++row) {
    std::memcpy(bookLines[row], entries, image.rowLengths[row] * sizeof(Move));
    entries += image.rowLengths[row];
  }
  for (int row = 0; row < bookRows; ++row) bookLineSide[row] = image.lineSides[row];
  bookCount[0] = image.counts[0];
  bookCount[1] = image.counts[1];
  setupFen(startFen);
  std::memcpy(keyHistory, image.keys, image.keyCount * sizeof(uint64_t));
  moveCount[0] = image.listedCount;
  std::memcpy(moveLists[0], image.listed, image.listedCount * sizeof(Move));
  bookActive = bookCount[0] > 0 || bookCount[1] > 0;
  return true;
}
