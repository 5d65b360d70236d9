// The xboard front end: its settings and commands, its input poll, its move
// text, its thinking output and its session. Only the files of this front
// end, and the program's entry, include this header.
#pragma once

#include <cstdint>

#include "protocol/game/game.h"

// ---------------------------------------------------------------------------
// Settings (plain globals)
extern int engineSide;  // 0 White, 1 Black, -1 none (force mode)
extern int levelBase;
extern int postMode;
extern int ponderMode;
// The clock, from which xboardLimits builds each search's limits.
extern int timeLeft;             // "time": centiseconds on the engine's clock
extern int movesPerSession;      // "level": moves per time control, 0 for the whole game
extern int64_t incrementMillis;  // "level": the increment per move
// Fixed time per move from "st", in milliseconds; 0 for none, when the clock
// and the increment share out the time.
extern int64_t moveTimeMillis;
extern int protocolVersion;  // the number "protover" gave; 1 until then
extern int analyzeMode;      // "analyze" until "exit": think without end, never move
extern int analysisStale;    // the analysed position changed: analysis starts again

// What the current search is for: the iteration lines and the input poll
// treat the three differently.
enum ThinkingKind : int { thinkingOwnMove, thinkingPonder, thinkingAnalysis };
extern int thinkingKind;

// ---------------------------------------------------------------------------
// Command interpreter
int readCommand();
int executeCommand(char *line);  // one line as readCommand would
int tryUserMove(char *text, int side, Move *slot);
// The command a line would run makes the move being searched meaningless
// (force, undo, new, ...): a move text or any other command does not.
bool commandCancelsMove(const char *line);
// "tellusererror Illegal position: " and the refused text, to its line's end.
void tellIllegalPosition(const char *fen);

// The start of a new game: the book read again (its lines replayed as typed
// moves), the start position, the engine playing Black.
void newGame();
// Prints the result line of a game-ending code ("1-0 {White mates}" and the
// like) and returns the code.
int announceResult(int code);

// ---------------------------------------------------------------------------
// Settings as xboard and the command line give them: a refusal goes out as
// tellusererror, a hash size taken smaller than asked as telluser.
void applySkillOrTell(const char *text);
void applyEloOrTell(const char *text);  // and the limit on, when the rating is taken
void applyOverheadOrTell(const char *text);
void applyThreadsOrTell(const char *text);
void applyHashOrTell(const char *text);
void applyCoresOrTell(const char *text);

// The engine's settings as xboard options, from the option table: one
// "feature option=..." line each, and the "option NAME=VALUE" command.
void printXboardOptionFeatures();
void setXboardOption(const char *text);

// ---------------------------------------------------------------------------
// Input polling and the command line that waits to be carried out (the
// lines themselves come from protocol/game/inputLines.h)
//
// The search's input poll: a line that has arrived is read and kept for the
// command reader; nonzero stops the search. "." and, while pondering or
// analysing, "ping" are answered at once and the search goes on.
int pollSearchInput();
// The next command line: the one kept by the poll, else the next line read
// from standard input; null at the end of the input.
char *nextCommandLine();
// The last line taken was too long for a command (lineBufferSize - 1
// characters or more with its newline): the line holds its first
// lineBufferSize - 1 characters, and the rest of it is gone.
bool commandLineTooLong();
// A kept line that makes the move being searched meaningless (force, undo,
// new, ...): the search's move is then neither printed nor played.
bool pendingLineCancelsMove();
// A line has been read and waits for the search to end.
bool commandLinePending();

// ---------------------------------------------------------------------------
// Move text
int parseMove(char *text, int side, Move *slot);
void printMove(Move move);
void printPrincipalLine();

// ---------------------------------------------------------------------------
// Thinking: book or search, then the move line, the summary and the move.
// Returns the resultCode of the played move, or resultNone when pondering or
// when no move could be played.
int think(int ponder);
// What the engine would play now, from the book or the search, without
// playing or printing it (the thinking lines are printed as posted).
SearchResult chooseMove(int ponder);
bool printIteration(const IterationReport &report);
// The limits of an xboard search from the settings above, for the engine's
// own move or, withoutClock, for pondering and analysis: those end by input,
// on a clock that never runs out.
SearchLimits xboardLimits(bool withoutClock);
// Analysis: thinks on the current position until input comes or the search
// cannot go deeper, posting its lines; plays and prints no move.
void analyse();

// ---------------------------------------------------------------------------
// The session, which the program's entry runs unless the first line chose
// UCI: thinks, ponders and analyses as the settings say, and reads and
// carries out the commands in between, until quit or the end of the input.
// Returns the program's exit status.
int xboardSession();
