// The game both front ends play: its settings, game moves and their
// results, set-ups and take-back, the book in a game, and the numbers and
// settings as the user gives them. It says nothing to the interface: what
// a front end shows, it shows in its own words.
#pragma once

#include <cstdint>

#include "book/book.h"
#include "search/search.h"

// ---------------------------------------------------------------------------
// Settings both front ends read (plain globals)
extern int gameOver;        // the last game move ended the game: no thinking until new, setboard or go
extern int resultGiven;     // a game move has returned the current position's result
extern int fixedDepthMode;  // -sd on the command line: the depth limits thinking, not the clock

// The depth and the clock before any is given, from which each search's
// limits are built (with xboard's clock settings, or the words of UCI's go).
constexpr int defaultDepthSetting = 32;
constexpr int defaultClockCentis = 30000;
extern int depthSetting;  // "sd" and -sd: the deepest iteration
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
// Two of UCI's options, which only its front end reads; the option table
// (protocol/game/options.h) sets them with the others.
extern bool uciAnalyseMode;  // UCI_AnalyseMode: the interface analyses, and the book is out
extern bool uciPonder;       // the Ponder option: the interface's permission, nothing more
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

// A spin option's bounds, by its name in the option table
// (protocol/game/options.h), where they are written once: the settings' checks
// above, the command line's and xboard's commands keep to the bounds that
// UCI's listing and xboard's features show.
struct SpinBounds {
  int min, max;
};
SpinBounds spinBounds(const char *name);

// ---------------------------------------------------------------------------
// Game moves and results
//
// Plays a game move and returns what happened: resultGoesOn, or the code of
// the result that ends the game (gameOver is then set). Nothing is printed:
// each front end says it in its own words, or not at all.
int playGameMove(Move move);
// The result of a position without legal moves (one set up so), as the move
// that ended the game there would have returned it; resultNone once a game
// move has returned it. Either way the game is over.
int finishedPositionResult();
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
// The game and its book
//
// The book read for a new game (xboard "new", UCI "ucinewgame"), its lines
// replayed by player unless the image stands for them.
void loadGameBook(BookMovePlayer player);
// A game from the start, the book read again as loadGameBook reads it.
void startBookGame(BookMovePlayer player);
// A game from the position of a FEN ("setboard", UCI's "position fen", the
// command line's -sd): out of book, its game going on, take-back stopping
// there. False when the FEN is no playable position; the front end says so
// in its own words.
bool setUpGame(const char *fen);
// A game from the start position with the book's lines as a load left
// them, without reading the book again (UCI's "position startpos").
void setUpBookStart(const int lineSide[bookRows], const int count[2]);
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
// Points the book loader at the installed book, for a working directory
// without kesbook.pgn.
void findInstalledBook();
