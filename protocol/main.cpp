#include "protocol/protocol.h"

int main(int argc, char **argv) {
  engineStartup(argc, argv);
  return mainLoop();
}
