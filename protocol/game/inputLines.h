// The interface's input as whole lines, for both front ends and on every
// platform. One reader takes the bytes from a source and hands them on as
// lines; the engine takes a line when it wants one, waiting or not, and the
// search's poll only asks whether one is waiting, so the search stops at the
// same points whatever the platform's pipes and consoles can tell.
#pragma once

#include <cstddef>

// The longest line kept whole (a game of thousands of plies fits in one UCI
// "position"); the rest of a longer line is dropped.
constexpr size_t inputLineLimit = (size_t{1} << 20) - 1;

// Fills buffer with at least one byte of input, waiting for it, and returns
// how many; 0 at the end of the input (or when it cannot be read).
using InputSource = size_t (*)(char *buffer, size_t size);
size_t standardInputSource(char *buffer, size_t size);

// The source that the reader thread takes its bytes from, started at the
// first call below; standard input unless another is set before. A null
// source starts no thread: the front end feeds the input itself (a host
// that receives its input as messages), from one thread.
void setInputSource(InputSource source);
void feedInput(const char *bytes, size_t length);
void endInput();
// A host with one thread (a web page's worker where no memory is shared)
// cannot wait on a condition either: before the lines are looked at, the
// pump lets the host's messages in, told whether the caller waits for a line;
// a waiting caller calls it until a line or the end of the input has come.
using InputPump = void (*)(bool wait);
void setInputPump(InputPump pump);

// A line without its line end (a newline, or a carriage return and a
// newline), NUL-terminated; valid until the next line is taken. A line too
// long to keep holds its first inputLineLimit bytes and is marked so; the
// last line of the input may have come without a line end.
struct InputLine {
  char *text;
  size_t length;
  bool tooLong;
  bool hadLineEnd;
};
// The next line, waiting for it when wait is set; false when there is none
// yet (not waiting) or the input has ended and every line has been taken.
bool takeInputLine(InputLine &line, bool wait);
// Nonzero when a whole line waits or the input has ended: what stops a search.
int inputWaiting();
// The line last taken is taken again, whole, by the next take: a line read
// to choose the front end is then read by the one chosen.
void putBackInputLine();
bool inputFinished();  // the input has ended and every line has been taken
