// Engine protocol and game control: the settings of the game, the command
// interpreter, input polling, move text, game moves and their results, the
// thinking output and the program's entry.
#pragma once

#include <cstdint>

#include "book/book.h"
#include "search/search.h"

// ---------------------------------------------------------------------------
// Settings (plain globals)
extern int engineSide;  // 0 White, 1 Black, -1 none (force mode)
extern int levelBase;
extern int postMode;
extern int ponderMode;
extern int gameOver;         // the last game move ended the game: no thinking until new, setboard or go
extern int announceResults;  // print the result line of a game-ending move (xboard; UCI has none)
extern int resultAnnounced;  // the current position's result has been announced
extern int fixedDepthMode;   // -sd on the command line: the depth limits thinking, not the clock

// The clock and depth settings, from which each search's limits are built
// (xboardLimits; the UCI front end takes the depth and the -sd mode).
constexpr int defaultDepthSetting = 32;
constexpr int defaultClockCentis = 30000;
extern int depthSetting;         // "sd" and -sd: the deepest iteration
extern int timeLeft;             // "time": centiseconds on the engine's clock
extern int movesPerSession;      // "level": moves per time control, 0 for the whole game
extern int64_t incrementMillis;  // "level": the increment per move
// Fixed time per move from "st", in milliseconds; 0 for none, when the clock
// and the increment share out the time.
extern int64_t moveTimeMillis;
// Playing strength (-skill, UCI's Skill Level): maxSkillLevel is full
// strength; the search weakens itself below it.
extern int skillSetting;
// Strength by rating (-elo, UCI's UCI_LimitStrength and UCI_Elo): with the
// limit on, the rating decides instead of the skill level; a person's pace
// (UCI's Human Pace) only ever applies to a rated player.
constexpr int defaultElo = 1500;
extern bool limitStrength;
extern int eloSetting;
extern bool humanPaceSetting;
// The limits' rating, 0 without the limit, and the pace that goes with it.
inline int ratedElo() { return limitStrength ? eloSetting : 0; }
extern int linesSetting;  // UCI's MultiPV: the best lines each search looks for
extern bool ownBook;      // UCI's OwnBook: the engine plays its book moves in games
// Milliseconds the interface and the line lose per move (-overhead, UCI's
// Move Overhead), taken off the clock before the time rules share it out:
// 0 under xboard, defaultUciOverheadMs under UCI, unless the command line
// gave it.
constexpr int maxOverheadMs = 5000;
constexpr int defaultUciOverheadMs = 10;
constexpr int64_t minimumClockMs = 20;
extern int moveOverheadMs;
extern bool overheadGiven;
int64_t clockAfterOverhead(int64_t clockMs);
extern int protocolVersion;  // the number "protover" gave; 1 until then
extern int analyzeMode;      // "analyze" until "exit": think without end, never move
extern int analysisStale;    // the analysed position changed: analysis starts again

// What the current search is for: the iteration lines and the input poll
// treat the three differently.
enum ThinkingKind : int { thinkingOwnMove, thinkingPonder, thinkingAnalysis };
extern int thinkingKind;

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
int executeCommand(char *line);  // one line as readCommand would
int tryUserMove(char *text, int side, Move *slot);
// The command a line would run makes the move being searched meaningless
// (force, undo, new, ...): a move text or any other command does not.
bool commandCancelsMove(const char *line);
// "tellusererror Illegal position: " and the refused text, to its line's end.
void tellIllegalPosition(const char *fen);

// ---------------------------------------------------------------------------
// Numbers in command text: an integer at the cursor, after any blanks, with
// an optional sign. On success the cursor stands after its digits; false,
// and neither the cursor nor the value changes, when no digit stands there
// or the number does not fit (a clock or a depth far out of range is no
// number, rather than one wrapped into range).
bool readInt(const char *&cursor, int &value);
bool readInt64(const char *&cursor, int64_t &value);
// The same for a clock or a time control, where a number beyond the range
// is taken as its nearest end: more time than the engine can count is
// still more than any move needs, and neither wrapped nor refused.
bool readSaturatedInt(const char *&cursor, int &value);
bool readSaturatedInt64(const char *&cursor, int64_t &value);

// ---------------------------------------------------------------------------
// Threads and hash size, as the user gives them: the text's number is
// carried out (null returned), or the old value is kept and the reason
// returned, for the front end to show. A hash size that is not an allowed
// one takes the largest allowed size below it, and what was taken is
// returned to be shown too; *refused says which of the two a text is.
const char *applyThreads(const char *text);
const char *applyHash(const char *text, bool *refused);
const char *applyHash(const char *text);
// xboard's cores, the most the engine may use: no more threads than the
// machine runs at once.
const char *applyCores(const char *text);
// Within the bounds of MultiPV, Skill Level, UCI_Elo and Move Overhead.
const char *applyLines(const char *text);
const char *applySkill(const char *text);
const char *applyElo(const char *text);
const char *applyOverhead(const char *text);
// Under xboard and on the command line: a refusal goes out as tellusererror,
// a hash size taken smaller than asked as telluser.
void applySkillOrTell(const char *text);
void applyEloOrTell(const char *text);  // and the limit on, when the rating is taken
void applyOverheadOrTell(const char *text);
void applyThreadsOrTell(const char *text);
void applyHashOrTell(const char *text);
void applyCoresOrTell(const char *text);

// A spin option's bounds, by its name in the UCI option table
// (protocol/uciOptions.cpp), where they are written once: the settings'
// checks above, the command line's and xboard's commands keep to the bounds
// that UCI's listing and xboard's features show.
struct SpinBounds {
  int min, max;
};
SpinBounds spinBounds(const char *name);

// The engine's settings as xboard options, from the UCI option table: one
// "feature option=..." line each, and the "option NAME=VALUE" command.
void printXboardOptionFeatures();
void setXboardOption(const char *text);

// ---------------------------------------------------------------------------
// Input polling and the command line that waits to be carried out (the
// lines themselves come from protocol/inputLines.h)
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
// Game moves and results
int playGameMove(Move move);
// Announces the result of a position without legal moves that no game
// move has announced (one set up so), as that move would have.
void announceFinishedPosition();
// The side to move passes (the move 0 of the game record): "white" and
// "black" hand the move to the other side this way.
void playPass();
// The position's part of a game move (or of a pass, move 0), without the
// record, the search tables or the result: what a take-back replays.
void advanceGame(Move move);
// Around a replay of the book: in between, game moves do not advance the
// search root (the end advances it by all the plies played), and the moves'
// text is matched with matchGameMoveText, which can reuse the last list.
void beginBookReplay();
void endBookReplay();
// Counts plies as replayed that a book image stands for.
void countReplayedPlies(int plies);
// The image of the book shipped with the engine, which loadGameBook sets up
// when the book file is that book; the engine's main sets it, elsewhere it
// is null.
struct BookImage;
extern const BookImage *shippedBookImage;
// ---------------------------------------------------------------------------
// The game and its book, for both front ends.
// The book read for a new game (xboard "new", UCI "ucinewgame"), its lines
// replayed by player unless the image stands for them.
void loadGameBook(BookMovePlayer player);
// The start of a new game: the book read again, the start position, the
// engine playing Black.
void newGame();
// A book move for the side to move while the book is on, else 0; once
// thinking has started, as the draw is seeded by its moment.
Move takeBookMove(int side);
// startThinking for a game's search: the book's move, when one was played
// since the last search, is tried first at the root (SearchLimits'
// firstMove), as the search would its own best move. A new game that
// forgets the searches (UCI's "ucinewgame") forgets that move too.
int startGameSearch(SearchLimits limits);
void forgetBookMove();
// matchMoveText for a game move: during a book replay without generating
// the list again when moveLists[0] still holds the position's legal moves.
MoveTextResult matchGameMoveText(char *text, int side, Move &move);
int drawStatus(uint64_t key, int count);

// ---------------------------------------------------------------------------
// Game record: the position at the last set-up ("new", "setboard", the
// command line) and every game move since, for take-back. A take-back sets
// up that position again and replays the moves that remain, so that every
// position global, the key history and the book's live lines come out as
// they were; the game-over state is kept beside each move.
constexpr int gameRecordSize = 8192;
extern int gameRecordLength;
void startGameRecord();          // the current position becomes the set-up position
void recordGameMove(Move move);  // before the move is played
// Takes back up to plies moves (fewer when the record holds fewer);
// returns how many were taken back.
int takeBack(int plies);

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
// The UCI front end, chosen by a first line that is just "uci" or that
// begins with a word only UCI has (setoption, isready, ucinewgame, position,
// debug: interfaces that set options before the handshake send those
// first). It runs the rest of the session, that line included, and returns
// resultQuit.
bool opensUciSession(const char *line);
int uciSession(const char *firstLine);

// ---------------------------------------------------------------------------
// Program entry
void engineStartup(int argc, char **argv);
// Before anything else: --help and --version are answered and the program
// ends; an unknown option, a missing or bad value or a stray word gets one
// line on standard error and the program ends with status 2.
void checkCommandLine(int argc, char **argv);
// A word that begins with a dash and is no number: an option, not a value.
bool isCommandLineOption(const char *word);
// Points the book loader at the installed book, for a working directory
// without kesbook.pgn.
void findInstalledBook();
int mainLoop();
