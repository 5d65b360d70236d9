#include "book/book.h"
#include "protocol/entry.h"
#include "protocol/game/game.h"

// Written from the shipped book when the engine is built (tools/bookImage.cpp).
extern const BookImage shippedBook;

int main(int argc, char **argv) {
  shippedBookImage = &shippedBook;
  engineStartup(argc, argv);
  return runSession();
}
