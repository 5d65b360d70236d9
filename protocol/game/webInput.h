// The engine's input in a web page (protocol/game/webInput.cpp, built only for
// the browser): the lines the page posts to the engine's worker.
#pragma once

// Makes the page's messages the input, before anything reads it.
void useWebInput();

// The worker's entry for one message of the page: a command line without
// its newline; null ends the input.
extern "C" void kestrovaCommand(const char *line);
