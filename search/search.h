// Search: the two hash tables, static exchange evaluation, the alpha-beta
// and quiescence searches and the thinking driver.
#pragma once

#include <atomic>

#include "movegen/movegen.h"

// ---------------------------------------------------------------------------
// Hash tables. Both are direct-mapped, one 64-bit entry per slot, never
// cleared. Every search thread shares them, so an entry is read and written
// whole, as one relaxed atomic word: no thread can see half of another
// thread's store (a move taken from the table is still verified before it
// is made, since a key collision can bring one that is illegal).
//
// The slot is the key's low bits, and the entry keeps the key's bits above
// them and above its own payload for the check:
// valueHash entry: bits 0-15 value + 32768; bit 16 bound kind (1 upper,
// 0 lower); zero up to the slot bits; then the key's bits (21-63 at the
// default size, 17-63 for a table of 2^17 slots or fewer).
// moveHash entry: bits 0-21 the move; then the key's bits (22-63 at the
// default size and below).

struct HashTable {
  uint64_t *entries;
  uint64_t slotMask;  // the number of slots less one
  uint64_t keyMask;   // the key's bits the entry keeps: above the slot and the payload
};
extern HashTable valueHash;
extern HashTable moveHash;
constexpr uint64_t valueHashSize = 1ull << 21;  // slots at the default size
constexpr uint64_t moveHashSize = 1ull << 22;

// The size of both tables together, in MiB. The default pair (16 MiB and
// 32 MiB) is static storage, zero at load. Each table is a power of two, so
// the allowed sizes are a power of two (two tables of half of it each) or
// three times one (the move table twice the value table, as the default),
// from 1 MiB up to the largest that leaves half of the machine's memory free
// (and half of what the process may have, under a limit), but never below
// the default. A smaller size than the default takes the start of each
// static table and gives the rest of it back to the system.
//
// The system hands a table's page over at its first write, and slowly: a
// huge page is zeroed then, and in a virtual machine the host may have to
// find the memory too (for the default pair, from a few to hundreds of
// milliseconds). A search that met that cost would lose its time to it, so
// every page is written ahead of the search: a new size's tables from when
// the size is set, by as many threads as search, and the default pair by a
// thread of its own that the engine starts at start-up; both beside the
// engine, which answers on meanwhile.
constexpr int defaultHashMb = 48;
int hashMbLimit();
int hashMb();  // the size in use
// The largest allowed size that fits in the request, or 0 when the request
// is below 1.
int allowedHashMb(int requestedMb);
// Takes both tables to allowedHashMb(requestedMb) at once and starts the
// writing of their pages (waitForNewHashTables); returns the new size, 0 when the request is refused, or
// hashNoMemory when the memory cannot be had (in both cases nothing
// changes). The size they have already clears nothing. Only between
// searches.
constexpr int hashNoMemory = -1;
int setHashMb(int requestedMb);
// The default pair's pages written on a thread of their own (once, and only
// while the default pair is in use). A new size and a clearing wait for it
// (waitForHashTables), and so does the protocol's question whether the
// engine is ready; a search that starts before it has finished runs beside
// it, since its writes change no entry, and waits only for the pages it
// reaches first. Without the call, the pages come as the search writes them.
void startTouchingHashTables();
void waitForHashTables();     // both the default pair's writing and a new size's
void waitForNewHashTables();  // a new size's alone: every search, and xboard's ping, waits for it
bool newHashTablesPending();  // for the tests: a new size's writing not yet waited for

// Empties both tables (every slot as at load). Only between searches.
void clearHashTables();

// Per mille of the move table's slots in use, from a sample of them.
int moveHashPerMille();

// The flags key always comes from the White region; the side to move enters
// through the depth key, so one position has a separate entry per side and
// remaining depth. Inline: every node above the horizon takes two, its own
// and its children's for the prefetch.
inline uint64_t valueKeyOf(uint64_t placement, uint32_t flags, int side, int depth) {
  return placement ^ zobristTable[1024 + flags] ^ zobristTable[2048 + 2 * depth + side];
}
inline uint64_t valueKey(int side, int depth) { return valueKeyOf(positionKey, stateFlags, side, depth); }

enum ValueProbe { probeNone, probeReturnAlpha, probeReturnBeta, probeNoNull };
ValueProbe probeValue(uint64_t key, int alpha, int beta);
void storeLowerBound(uint64_t key, int value);
void storeUpperBound(uint64_t key, int value);
Move probeMove(uint64_t key);  // 0 when no hash move
void storeMove(uint64_t key, Move move);

// Asks for the slots of a node's keys ahead of its probes, so that the
// memory access overlaps the work before them; the tables do not change.
// Always inline: g++ takes a function that does nothing but prefetch for
// one without effects, and drops a call to it that it has not inlined yet.
[[gnu::always_inline]] inline void prefetchSlots(uint64_t key, uint64_t valueKey) {
  __builtin_prefetch(&moveHash.entries[key & moveHash.slotMask]);
  __builtin_prefetch(&valueHash.entries[valueKey & valueHash.slotMask]);
}
// The same for the child that move leads to, at depth, before the move is
// made: a node asks for its next move's child while it searches the move
// before, which hides far more of the wait.
[[gnu::always_inline]] inline void prefetchChildSlots(Move move, int side, int depth) {
  const MoveKeys child = keysAfterMove(move, side);
  const int opponent = side ^ 1;
  prefetchSlots(child.placement ^ zobristTable[flagsKeyIndex(opponent, child.flags)],
                valueKeyOf(child.placement, child.flags, opponent, depth));
}

// ---------------------------------------------------------------------------
// Work split between the search threads. Every thread searches the same
// root to the same depth; a thread about to search a move that another
// thread is searching at that node puts it off until its node's other moves
// are done, when the other thread's results are likely in the value table.
// A move is marked in a small shared table, keyed by the node's key and the
// move, while a thread searches it; the first move of a node is searched at
// once by every thread that reaches the node, so that each thread finds the
// node's bound before it splits. Only nodes at splitMinDepth (search/tuning.h)
// or more take part.

extern bool splitWork;  // helpers search beside the main thread; written only between searches
// Zero is an empty slot, so a key is never zero.
inline uint64_t moveProgressKey(uint64_t nodeKey, Move move) {
  return (nodeKey ^ (uint64_t{move} * 0x9e3779b97f4a7c15ull)) | 1;
}
bool moveInProgress(uint64_t key);  // another thread has marked it
void beginMove(uint64_t key);
void endMove(uint64_t key);
int movesMarkedInProgress();  // for the tests: zero between searches

// ---------------------------------------------------------------------------
// Static exchange: material balance of the exchange on the move's
// destination, from the mover's view.
int staticExchange(Move move);

// ---------------------------------------------------------------------------
// Search state. Each search thread has its own lines, ordering tables,
// counters and iterative deepening; the stop flag and the time limits are
// shared, and only the main thread writes them.

constexpr int mateValue = 32000;
// A mate found at ply p from the root scores mateValue - p (being mated,
// p - mateValue). No node mates at maxPly or beyond, and no evaluation
// comes near, so a score within maxPly of mateValue is a mate and nothing
// else is.
inline bool isMateScore(int score) { return mateValue - (score < 0 ? -score : score) < maxPly; }
// The moves to a mate, the mating move included: positive when the side
// to move mates, negative when it is mated.
inline int mateMoves(int score) {
  const int moves = (mateValue - (score < 0 ? -score : score) + 1) / 2;
  return score < 0 ? -moves : moves;
}
extern constinit thread_local Move principalLine[maxPly][maxPly];
extern constinit thread_local int principalLength[maxPly];
// The ordering tables: a killer per ply from the root (a search writes only
// the first maxPly rows; the rest keep what moving the root on shifts in),
// and a history count per pair of from- and to-square (moveSquares).
constexpr int killerRows = 128;
constexpr int historySize = 64 * 64;
extern constinit thread_local Move killerMoves[killerRows];
extern constinit thread_local int historyCounts[historySize];
extern constinit thread_local uint64_t nodeCount;
extern constinit thread_local uint64_t quiesceCount;

extern std::atomic<int> stopFlag;
// Each thread's own stop beside the shared one, which ends what it
// searches as stopFlag does but is the thread's alone (search/threads.cpp).
// The main thread's drops its iteration once a helper has finished the
// root at that depth or deeper, and the main thread takes the helper's line
// instead: its own order of moves may have led it into a subtree far larger
// than any the helper met. A helper's ends its search once the main
// thread's has ended.
extern constinit thread_local bool threadStop;
inline bool searchHalted() { return stopFlag.load(std::memory_order_relaxed) || threadStop; }
// What the current search's limits come to, set when it starts (and at a
// ponderhit) by the search alone: milliseconds since thinkStart for the time
// rules, the node budget (0: none) checked where the clock is polled and
// before an iteration starts, and the deepest iteration that fits the
// per-ply tables.
extern uint64_t softLimit;
extern uint64_t hardLimit;
extern uint64_t thinkStart;
extern uint64_t nodeLimit;
extern int iterationLimit;
extern constinit thread_local int scoreDropped;
extern constinit thread_local int iterationDepth;
extern constinit thread_local int iterationScore[maxPly];
// The most plies from the root of any node searched in this iteration, and
// the root moves it has begun.
extern constinit thread_local int selectiveDepth;
extern constinit thread_local int rootMovesStarted;

// A node of the principal variation is searched with the full window and
// keeps its line; any other node is expected to fail low or high.
enum NodeKind : bool { nonPvNode = false, pvNode = true };
// Whether the node may try the null move (not right after one).
enum NullMove : bool { noNullMove = false, nullMoveAllowed = true };

int alphaBeta(Bitboard checkers, int side, int depth, int ply, int alpha, int beta, NodeKind kind,
              NullMove nullMove);
int quiesce(Bitboard checkers, int side, int ply, int alpha, int beta);
// The quiescence body after the ply limit and the saving of the three
// words; alphaBeta runs it at depth 0.
int quiesceBody(Bitboard checkers, int side, int ply, int alpha, int beta);

// ---------------------------------------------------------------------------
// Limits: what one search may spend. Each front end builds them from its
// own commands for every search and hands them over when the search starts;
// the search keeps its copy and nothing else changes them while it runs.

constexpr int minDepthLimit = 1;
constexpr int maxDepthLimit = 63;
int clampDepth(int depth);
// The moves the clock is shared out over when its time control names none.
constexpr int defaultMovesToGo = 32;
// A clock that never runs out in practice, for searches without a clock.
constexpr int64_t unlimitedClockMs = 999999990;

constexpr int maxLines = 500;
constexpr int maxSkillLevel = 20;

struct SearchLimits {
  int depth = maxDepthLimit;  // the deepest iteration (0: none, the first legal move is played)
  // The time rules' input: the clock of the side to move, the increment per
  // move and the moves to go (one more than the moves left before the next
  // time control).
  int64_t clockMs = unlimitedClockMs;
  int64_t incrementMs = 0;
  int64_t movesToGo = defaultMovesToGo;
  int64_t moveTimeMs = -1;  // a fixed budget for the move instead of the clock's share; -1: none
  uint64_t nodes = 0;       // full-width plus quiescence nodes, the helpers' too; 0: no budget
  // Until told to stop: no clock, whatever the one above says (the node
  // budget still counts).
  bool infinite = false;
  // On the opponent's time, until ponderHit: no clock and no node budget
  // until then, and from then on the ones above, counted from the start.
  bool ponder = false;
  // The root moves to search (0: every legal move; each must be legal) and
  // the number of best lines to find, each the best among the root moves
  // the lines before it left out (no more than there are moves).
  int rootMoveCount = 0;
  Move rootMoves[maxMoves] = {};
  int lines = 1;
  // Ends the search once a mate in this many moves or fewer is proved for
  // the side to move (0: no such end).
  int mateMoves = 0;
  // Playing strength, 0 (weakest) to maxSkillLevel (full strength): below
  // it the search stops at a shallower depth and plays a move chosen among
  // several best lines with a level-dependent random margin.
  int skillLevel = maxSkillLevel;
  // A playing strength by rating instead, minElo to maxElo (0: none, the
  // skill level decides): see eloProfile.
  int elo = 0;
  // With a rating: the move is played at a person's pace, after a share of
  // the clock, instead of as soon as the weakened search has it.
  bool humanPace = false;
  // The move to try first at the root when it is legal there, in place of
  // the last search's best move (0: that move); the search remembers it as
  // its best move from then on.
  Move firstMove = 0;
};

uint64_t nowMillis();  // a monotonic clock

// The time rules (search/timeRules.cpp), their shares named in
// search/tuning.h. From the limits, the soft limit, the clock's share for
// the move, and the hard limit, the most the move may take; a search
// without end, or a pondering one before the ponderhit, runs on the clock
// that never runs out. At a poll the time is up past the hard limit, or
// past the soft one unless the root's score has dropped; an iteration
// starts only while a share of the soft limit is left.
void applyTimeRules(const SearchLimits &limits, bool pondering);
bool timeIsUp(uint64_t elapsedMs);
bool iterationMayStart(uint64_t elapsedMs);

// ---------------------------------------------------------------------------
// The front end's view of a search. The search never prints and never reads
// input itself: it calls these, and a null hook is skipped (the bench and
// the tests search silently and without polling).

struct IterationReport {
  int depth;
  int score;           // from the view of the side to move
  uint32_t elapsedMs;  // since thinking began
  uint64_t nodes;      // full-width and quiescence nodes, of all threads
  int selectiveDepth;  // the most plies from the root any node of the iteration had (main thread)
  // Stopped before every root move was searched: the score is the best of
  // those that were, so the root's is at least as high.
  bool lowerBound;
  // The line: its moves, and its rank among the lines of the iteration (1
  // the best; only a search for several lines reports more than one).
  const Move *line;
  int lineLength;
  int lineNumber;
};

struct SearchHooks {
  // Polled with the clock every 2,048 nodes; nonzero stops the search.
  int (*inputWaiting)();
  // After every iteration whose root completed a move, once for each of its
  // lines, best first; during line 1's report principalLine[0] holds it.
  // True stops the search, as the input poll's nonzero does (the lines of
  // the iteration are all reported still).
  bool (*iterationDone)(const IterationReport &report);
  // Before each root move of the main thread once rootMoveReportDelayMs
  // of thinking (search/tuning.h) have passed: the move and its number in
  // the iteration, from 1.
  void (*rootMoveStarted)(Move move, int number);
};
extern SearchHooks searchHooks;

// What a search answers: the move to play, the reply its line expects, and
// what its last iteration came to. The counts are the main thread's until
// collectHelpers(result) makes them the sums over every thread.
struct SearchResult {
  Move move = 0;        // 0: the side to move has no legal move
  Move ponderMove = 0;  // the played line's second move (0: the line has none)
  int depth = 0;        // the last iteration searched (0: none)
  int score = 0;        // its best line's score, from the view of the side to move
  uint64_t nodes = 0;   // full-width nodes
  uint64_t quiesceNodes = 0;
  int evals = 0;           // calls of the evaluation
  uint32_t elapsedMs = 0;  // since thinking began
};

// Thinking in two steps, so that the front end can play a book move in
// between: startThinking resets the counters, takes the limits and starts
// the clock for sideToMove, and returns its number of legal moves (0: there
// is nothing to search); deepenSearch then runs iterative deepening and
// answers with the move to play.
int startThinking(const SearchLimits &limits);
SearchResult deepenSearch();
// A pondering search becomes a search of the engine's own move: the clock
// and the node budget of its limits apply from now on (thinkStart stays).
// Only from the main thread, during the search or between its two steps.
void ponderHit();

// Both steps at once, and the helpers collected; the move is 0 when the side
// to move has no move.
SearchResult findMove(const SearchLimits &limits);

// The root move filter of this thread's root searches, which the several
// lines of an iteration narrow: when limited, only the moves it keeps stay
// in the root's move list.
extern constinit thread_local bool rootMovesLimited;
void limitRootMoves(const Move *moves, int count);
void unlimitRootMoves();
void keepRootMoves();  // on moveLists[0] after its generation

// Skill levels: the deepest iteration of a level, and the line it plays of
// an iteration's lines (scores best first).
int skillDepth(int level);
int chooseSkillLine(const int *scores, int count, int level);
constexpr int skillLines = 4;  // the fewest lines a weakened search looks at

// Strength by rating. Each rating has a profile: the deepest iteration, the
// lines looked at, the spread of the noise added to their scores, and how
// often (per mille of moves) the player is careless, overlooks a capture
// or overlooks a mate. Below about 1500 the errors are those of people: a
// careless move is chosen by how the position looks once it is made, not by
// what the opponent can answer, so it leaves pieces hanging and grabs
// defended ones; an overlooked move is not considered at all.
constexpr int minElo = 600;
constexpr int maxElo = 1900;
// From this rating up a mate in one is never overlooked, careless or not.
constexpr int mateInOneSeenElo = 1200;
struct EloProfile {
  int depth;
  int lines;
  int noise;  // centipawns, the spread of a near-normal draw
  int carelessPerMille;
  int missCapturePerMille;
  int missMatePerMille;
};
EloProfile eloProfile(int elo);
// One root move as a rated player sees it: its line's score, what the
// position looks like right after it (material and evaluation, from the
// mover's view), and whether it captures.
struct RatedCandidate {
  int score;
  int glance;
  bool capture;
};
// The index of the move a player of that rating plays, scores best first.
int chooseRatedLine(const RatedCandidate *candidates, int count, int elo);
// The milliseconds a rated player takes over a move when asked for a
// person's pace, within the search's time limits (0 for a forced move).
uint64_t humanPaceMs(uint64_t soft, uint64_t hard, int legalMoves);
// Seeds the draws of the weakened choices (skill levels and ratings), for
// the tests; otherwise the clock seeds them at the first draw.
void seedWeakening(uint64_t seed);
uint64_t weakeningRandom();

// The game moved plies on (one unless a caller held several back): the
// killer table is indexed by ply from the root, and the history counts
// belong to the old root.
void advanceSearchRoot(int plies = 1);
// Forgets everything earlier searches left behind (both hash tables, the
// killers, the history counts, the last best move), so that the next search
// goes exactly as in a fresh process. Only between searches.
void forgetSearches();

// ---------------------------------------------------------------------------
// Search threads. With N threads, N - 1 helpers search the same root with
// the same iterative deepening as the main thread (the thread that calls
// deepenSearch), at its depth: each copies the root position, the key
// history back to the last capture or pawn move, the ordering tables and
// the previous best move when the search starts. The main thread alone
// polls the input and the clock, reports the iterations and plays its own
// result, or a helper's line for an iteration the helper finished first. It
// tells the helpers to end when it stops, and deepenSearch returns without
// waiting for them, so that the move can go out while a busy machine has
// yet to run each helper to its end; the front end collects them
// (collectHelpers) once it has answered, and every step that needs them
// idle (the next search, a new thread count, a new or cleared table)
// collects them first, so that no helper outlives the answer by more than
// that. After the collection nodeCount, quiesceCount and evalCount hold the
// sums over all threads. The helpers start when the count is set and wait
// between searches. search/threads.cpp tells one search's course step by
// step and lists all that the threads share.

constexpr int maxSearchThreads = 128;
int searchThreads();
// False, and nothing changed, outside 1 .. maxSearchThreads or when a thread
// cannot be started (no memory for its stack, or the system's limit).
bool setSearchThreads(int count);

extern constinit thread_local int helperIndex;  // 0 on the main thread, 1 .. N - 1 on the helpers

// The steps of deepenSearch and of the node poll. startHelpers copies the
// root out; the main thread's first poll that does not stop the search
// wakes the helpers, so that a search which ends before it (a pondering
// search that input stops at once, a very small depth) never wakes them.
// shareIterations: the helpers search the root the main thread does (one
// line, every legal move), so that the main thread may take their lines.
void startHelpers(bool shareIterations);
void wakeHelpers();
void publishMainDepth(int depth);  // the main thread begins an iteration
uint64_t helperNodes();            // counted by the helpers so far, at most a poll interval behind each
void releaseHelpers();             // the main thread's search has ended: the helpers end too
void helperPoll();                 // shows the helper's count, and ends its search once released
void mainPoll();                   // sees if a helper has finished the main thread's iteration
// Once a helper has superseded the main thread's iteration, the helper's
// line for that depth: sets principalLine[0], principalLength[0] and
// iterationDepth, and returns the line's score.
int takeHelperIteration();
int iterationsTakenFromHelpers();  // for the tests: by the last search
// Waits for the helpers of the last search to end, and adds their counts to
// the main thread's; nothing when they have been collected already. With a
// result, its counts become those sums.
void collectHelpers();
void collectHelpers(SearchResult &result);
