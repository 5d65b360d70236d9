// Engine protocol and game control: settings, the command interpreter,
// input polling and clock, FEN setup, move text, game moves and results.
#pragma once

#include <cstdint>

#include "movegen/movegen.h"

// ---------------------------------------------------------------------------
// Settings (plain globals)
extern int engineSide;  // 0 White, 1 Black, -1 none (force mode)
extern int maxDepth;
extern int timeLeft;  // centiseconds
extern int movesPerSession;
extern int levelBase;
extern int incrementSeconds;
extern int postMode;
extern int ponderMode;
extern int bookActive;
extern int gameOver;  // the last game move ended the game: no thinking until new, setboard or go

constexpr int minDepthLimit = 1;
constexpr int maxDepthLimit = 63;
int clampDepth(int depth);

// Plies removed from the front of the game history when a long game is
// rebased (see playGameMove); the full-move count of the game is
// historyOffset / 2 + the history index's own count.
extern uint32_t historyOffset;
int fullMovesDone();  // moves already played in the game, for the move line and the clock

// ---------------------------------------------------------------------------
// Result codes
constexpr int resultQuit = -2;
constexpr int resultNone = -1;
constexpr int resultGoesOn = 0;

// ---------------------------------------------------------------------------
// Command interpreter
constexpr int lineBufferSize = 255;
int readCommand();
int executeCommand(char *line);  // one line (or piece) as readCommand would
int tryUserMove(char *text, int side, Move *slot);

// ---------------------------------------------------------------------------
// Input polling and clock
int inputWaiting();
uint64_t nowMillis();

// ---------------------------------------------------------------------------
// FEN setup
extern const char pieceLetters[9];  // "*PNK.BRQ"
extern const char *startFen;
int pieceCodeOf(char letter, int &colour);
// Returns 1 when the position was set up, 0 when the text was refused (the
// position is then untouched).
int setupFen(const char *text);

// ---------------------------------------------------------------------------
// Move text
int parseMove(char *text, int side, Move *slot);
void printMove(Move move);
void printPrincipalLine();
void formatMove(Move move, char *out);  // coordinate notation, NUL-terminated, at most 6 bytes

// ---------------------------------------------------------------------------
// Game moves and results
int playGameMove(Move move);
int drawStatus(uint64_t key, int count);

// ---------------------------------------------------------------------------
// Program entry
void engineStartup(int argc, char **argv);
int mainLoop();
