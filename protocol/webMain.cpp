// The engine's entry in a web page: a worker runs it and posts it the page's
// command lines (protocol/game/webInput.cpp); what it prints goes back to the page
// line by line.
#include <cstdio>

#include "book/book.h"
#include "protocol/entry.h"
#include "protocol/game/game.h"
#include "protocol/game/webInput.h"

// Written from the shipped book when the engine is built (tools/bookImage.cpp).
extern const BookImage shippedBook;

namespace {

// The browser's file system starts empty: the shipped book is written where
// the engine reads it, from the image's own bytes, so that the image stands
// for it.
void writeShippedBook() {
  if (!shippedBook.bytes) return;
  if (std::FILE *file = std::fopen("kesbook.pgn", "wb")) {
    std::fwrite(shippedBook.bytes, 1, shippedBook.size, file);
    std::fclose(file);
  }
}

}  // namespace

int main() {
  useWebInput();
  writeShippedBook();
  shippedBookImage = &shippedBook;
  char name[] = "kestrova";
  char *argv[] = {name, nullptr};
  engineStartup(1, argv);
  return runSession();
}
