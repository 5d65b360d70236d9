// The engine's input in a web page: the page posts each command line to the
// engine's worker, which hands it here, and the lines go to the engine's one
// line reader as standard input's do elsewhere. Built only for the browser.
//
// With threads the engine runs in a thread of its own and waits for a line
// on the reader's condition. In the one-thread build the worker's messages
// are handled only while the engine gives the worker back to the browser: a
// wait sleeps in short steps, and a search's poll lets the messages in now
// and then.
#include "protocol/game/webInput.h"

#include <emscripten/emscripten.h>

#include <cstring>

#include "protocol/game/inputLines.h"

namespace {

#ifndef __EMSCRIPTEN_PTHREADS__
// A sleep of the one thread unwinds the search's stack and rewinds it, which
// costs: a poll sleeps at most every few milliseconds.
void letMessagesIn(bool wait) {
  static double lastSleep = 0;
  if (wait) {
    emscripten_sleep(2);
  } else if (emscripten_get_now() - lastSleep >= 10) {
    emscripten_sleep(0);
    lastSleep = emscripten_get_now();
  }
}
#endif

}  // namespace

void useWebInput() {
  // The worker feeds the lines: no reader thread.
  setInputSource(nullptr);
#ifndef __EMSCRIPTEN_PTHREADS__
  setInputPump(letMessagesIn);
#endif
}

// Called by the worker for every message of the page, always from the
// worker's own thread; a null line ends the input, as the end of standard
// input does.
extern "C" EMSCRIPTEN_KEEPALIVE void kestrovaCommand(const char *line) {
  if (!line) {
    endInput();
    return;
  }
  feedInput(line, std::strlen(line));
  feedInput("\n", 1);
}
