// Engine protocol and game control: the settings of the game, the command
// interpreter, input polling, move text, game moves and their results, the
// thinking output and the program's entry.
#pragma once

#include <cstdint>

#include "search/search.h"

// ---------------------------------------------------------------------------
// Settings (plain globals; the clock and depth settings belong to the search)
extern int engineSide;  // 0 White, 1 Black, -1 none (force mode)
extern int levelBase;
extern int postMode;
extern int ponderMode;
extern int gameOver;         // the last game move ended the game: no thinking until new, setboard or go
extern int announceResults;  // print the result line of a game-ending move (xboard; UCI has none)
extern int fixedDepthMode;   // -sd on the command line: the depth limits thinking, not the clock

// ---------------------------------------------------------------------------
// Result codes: what a command or a game move did.
enum ResultCode : int {
  resultQuit = -2,   // the program ends
  resultNone = -1,   // nothing played: a command, bad move text, pondering ended
  resultGoesOn = 0,  // a move was played and the game goes on
  resultRepetition = 1,
  resultFiftyMoves = 2,
  resultInsufficientMaterial = 3,
  resultStalemate = 4,
  resultWhiteMated = 5,
  resultBlackMated = 6,  // resultWhiteMated + 1: the mated side is added
};

// ---------------------------------------------------------------------------
// Command interpreter
int readCommand();
int executeCommand(char *line);  // one line (or piece) as readCommand would
int tryUserMove(char *text, int side, Move *slot);

// The start of a new game: the book read again, the start position, the
// engine playing Black.
void newGame();

// ---------------------------------------------------------------------------
// Input polling
int inputWaiting();  // nonzero when standard input holds a line, or has ended

// ---------------------------------------------------------------------------
// Move text
int parseMove(char *text, int side, Move *slot);
void printMove(Move move);
void printPrincipalLine();

// ---------------------------------------------------------------------------
// Game moves and results
int playGameMove(Move move);
int drawStatus(uint64_t key, int count);

// ---------------------------------------------------------------------------
// Thinking: book or search, then the move line, the summary and the move.
// Returns the resultCode of the played move, or resultNone when pondering or
// when no move could be played.
int think(int ponder);
// The move the engine would play now, from the book or the search, without
// playing or printing it (the thinking lines are printed as posted).
Move chooseMove(int ponder);
void printIteration(const IterationReport &report);

// ---------------------------------------------------------------------------
// The UCI front end, chosen by a first line that is just "uci": it runs the
// rest of the session and returns resultQuit.
bool isUciHandshake(const char *line);
int uciSession();

// ---------------------------------------------------------------------------
// Program entry
void engineStartup(int argc, char **argv);
int mainLoop();
