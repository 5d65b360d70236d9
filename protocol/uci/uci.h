// The UCI front end: a second protocol over the same game, chosen when the
// session's first command is one that only UCI has. Only the files of this
// front end, and the program's entry, include this header.
#pragma once

#include <cstddef>

#include "protocol/game/game.h"

// ---------------------------------------------------------------------------
// The session, chosen by a first line that is just "uci" or that begins with
// a word only UCI has (setoption, isready, ucinewgame, position, debug:
// interfaces that set options before the handshake send those first). The
// session is handed that first line, which the input gives again as its
// first command, and returns resultQuit.
bool opensUciSession(const char *line);
int uciSession(const char *firstLine);

// ---------------------------------------------------------------------------
// Input. UCI lines may be long (a whole game in one "position"): this front
// end takes the input's lines whole (protocol/game/inputLines.h), up to the
// longest line kept, where xboard's commands are cut at lineBufferSize. A
// line is handed out NUL-terminated, without its newline or carriage
// return, and stays valid until the next line is taken.

// The next line: from the commands kept during a search first, then from
// the input, waiting for it. False at the end of the input.
bool nextUciCommand(char *&line);
// The next line of the input, waiting for it; false at its end.
bool waitUciLine(char *&line);
// A line the input already holds, without waiting; false when there is none.
bool pollUciLine(char *&line);
// A line that waits for the end of the search (nothing is lost if the
// space for them runs out: the line is refused with a message).
void keepForAfterSearch(const char *line);
bool uciInputEnded();  // the end of the input was met and every line taken

// Splits off the next blank-separated word of a line in place; null at the
// line's end.
char *nextWord(char *&cursor);
bool sameWord(const char *a, const char *b);  // letter case aside
bool firstWordIs(const char *line, const char *word);

// The one output form: a whole line, written at once.
void uciPrint(const char *format, ...) __attribute__((format(printf, 1, 2)));

// ---------------------------------------------------------------------------
// Session state

// The options, from the engine's one table (protocol/game/options.h): their lines
// of the "uci" answer, and "setoption name NAME [value VALUE]" from the word
// after "setoption" (both may hold blanks).
void printUciOptions();
void setUciOption(char *cursor);

// The book as loaded, before any game move pruned it: a fresh set-up of the
// start position returns to it without reading the file again.
void keepLoadedBook();
void loadUciBook();  // reads the book file again (ucinewgame)

// "position ..." from the word after "position": all or nothing.
void uciPosition(char *cursor);
// Forgets the recorded game, so that the next "position" sets up anew.
void forgetUciGame();

// A command of the program's own beyond UCI's (the web page's game review):
// asked about a first word UCI does not have, with the rest of the line;
// true when it took the line. Set before the line is read.
using ExtraUciCommand = bool (*)(const char *word, char *cursor);
void setExtraUciCommand(ExtraUciCommand command);

// "go ...": searches, then prints exactly one bestmove. Returns false when
// quit (or the end of the input) came during the search.
bool uciGo(char *cursor);
// A new game: its first position may be the one the book answered last.
void forgetBookAnswer();
// The search's poll: serves isready, stop, ponderhit and quit at once and
// keeps every other line for after the search.
int uciPoll();
bool uciIterationDone(const IterationReport &report);
// The legal move of the side to move whose UCI text is exactly the text, or 0.
Move legalUciMove(const char *text);
void uciRootMoveStarted(Move move, int number);
