#!/usr/bin/env node
'use strict';
// Builds the default opening book from games our engine really played against other engines:
// half with our engine White, half Black, each game starting from a line of the referee's
// opening list. Which opening, colour and opponent a game gets depends on its number alone, so
// the schedule is the same on every run (the moves themselves vary with timing).

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { parseArgs } = require('node:util');
const { parseTimeControl } = require('./lib/timeControl');
const { openingList } = require('./lib/openings');
const { tagSection, bookMovetext, pgnDate } = require('./lib/pgn');
const { bookLineProblem } = require('./lib/bookLine');
const m = require('./lib/match');

const USAGE = `usage: node tools/referee/makeBook.js --engine CMD [options]
  --engine CMD        our engine's command line (e.g. ./build/kestrova)
  --out FILE          the book to write (default kesbook.pgn)
  --games N           games in the book (default 300; half with each colour)
  --opponent LIST     comma-separated opponents (default fairymax,phalanx,hoichess,sjeng)
  --tc TC             time control of the book games (default 5+0.05)
  --min-moves N       shortest game kept, in full moves (default 20)
  --concurrency N     games at once (default cores-1)
  --logs DIR          folder for the game logs (default /tmp/kestrova-book/<time>)`;

const OUR_NAME_PREFIX = 'Kestrova';

function parse() {
  let values;
  try {
    ({ values } = parseArgs({
      options: {
        engine: { type: 'string' },
        out: { type: 'string' },
        games: { type: 'string' },
        opponent: { type: 'string', multiple: true },
        tc: { type: 'string' },
        'min-moves': { type: 'string' },
        concurrency: { type: 'string' },
        logs: { type: 'string' },
        help: { type: 'boolean' },
      },
    }));
  } catch (err) {
    console.error(err.message);
    console.error(USAGE);
    process.exit(2);
  }
  if (values.help || !values.engine) {
    console.log(USAGE);
    process.exit(values.help ? 0 : 2);
  }
  const games = Number(values.games ?? 300);
  if (!(games >= 2) || games % 2) {
    console.error('--games must be an even number of at least 2');
    process.exit(2);
  }
  return {
    engine: values.engine,
    out: path.resolve(values.out || 'kesbook.pgn'),
    games,
    opponents: (values.opponent || ['fairymax,phalanx,hoichess,sjeng'])
      .flatMap((t) => t.split(','))
      .filter(Boolean)
      .map(m.opponentSpec),
    tc: parseTimeControl(values.tc || '5+0.05'),
    minMoves: Number(values['min-moves'] ?? 20),
    concurrency: Math.max(1, Number(values.concurrency ?? m.defaultConcurrency(false))),
    logs: path.resolve(values.logs || path.join('/tmp/kestrova-book', m.timestampFolder())),
  };
}

// Game n's schedule: pairs of games share an opening, our engine White in the even one; the
// opponent moves on with every pair and shifts once per pass through the list, so every
// opponent meets every opening over the passes.
function scheduleFor(n, openings, opponents) {
  const pair = Math.floor(n / 2);
  const opening = openings[pair % openings.length];
  const opponent = opponents[(pair + Math.floor(pair / openings.length)) % opponents.length];
  return { opening, opponent, oursIsWhite: n % 2 === 0 };
}

// Why a finished game cannot go into the book, or null.
function rejectReason(r, line, minMoves) {
  if (r.faults.length) return `fault: ${r.faults.map((f) => `${f.type} by ${f.engine}`).join(', ')}`;
  if (!['normal', 'adjudication'].includes(r.termination)) return `ended by ${r.termination}`;
  if (r.plies < 2 * minMoves) return `only ${r.plies} plies`;
  return bookLineProblem(line, r.san);
}

async function main() {
  const opt = parse();
  const openings = openingList();
  const engineCwd = fs.mkdtempSync(path.join(os.tmpdir(), 'kestrova-book-engine-'));
  const scratch = path.join(opt.logs, 'opponent-cwd');
  fs.mkdirSync(scratch, { recursive: true });
  const cfg = {
    oursName: undefined,
    oursCmd: m.absoluteCommand(opt.engine),
    oursCwd: engineCwd,
    opponentCwd: scratch,
    ponder: false,
    post: true,
    maxMoves: 300,
    marginMs: 0,
    graceMs: 5000,
    logDir: opt.logs,
  };
  const perColour = opt.games / 2;
  console.log(
    `makeBook: ${opt.games} games (${perColour} with each colour) at ${opt.tc.label} against ` +
      `${opt.opponents.map((o) => o.label).join(', ')}, ${opt.concurrency} at once; logs in ${opt.logs}`,
  );

  const accepted = { w: [], b: [] };
  const inFlight = { w: 0, b: 0 };
  const rejected = [];
  const ourFaults = [];
  const records = [];
  let nextGame = 0;
  const maxGames = opt.games * 4;

  const need = (c) => accepted[c].length + inFlight[c] < perColour;
  const takeJob = () => {
    // With both colours covered by kept and running games, wait: a running game may still be
    // dropped, and then the next game number of its colour is played.
    while (nextGame < maxGames && (need('w') || need('b'))) {
      const n = nextGame++;
      const s = scheduleFor(n, openings, opt.opponents);
      const c = s.oursIsWhite ? 'w' : 'b';
      if (!need(c)) continue;
      inFlight[c]++;
      return { round: n + 1, n, colour: c, tc: opt.tc, ...s };
    }
    return null;
  };

  async function worker() {
    for (let job = takeJob(); job; job = takeJob()) {
      const r = await m.playJob(job, cfg);
      inFlight[job.colour]--;
      records.push(r);
      const ourName = job.oursIsWhite ? r.white : r.black;
      const theirName = job.oursIsWhite ? r.black : r.white;
      const line = bookMovetext(r.san, r.result);
      let why = rejectReason(r, line, opt.minMoves);
      if (!why && !ourName.startsWith(OUR_NAME_PREFIX)) why = `our engine calls itself "${ourName}"`;
      if (!why && theirName.startsWith(OUR_NAME_PREFIX))
        why = `the opponent's name "${theirName}" would count as ours`;
      for (const f of r.faults)
        if (f.engine === ourName)
          ourFaults.push({ round: r.round, log: r.logPath, type: f.type, detail: f.detail });
      if (why) {
        rejected.push({ n: job.n, why });
        console.log(
          `game ${job.n + 1}: ${r.white} - ${r.black} ${r.result} (${r.reason}, ${r.plies} plies) dropped: ${why}`,
        );
      } else {
        accepted[job.colour].push({ n: job.n, r, line });
        const total = accepted.w.length + accepted.b.length;
        if (total % 25 === 0) console.log(`makeBook: ${total}/${opt.games} games kept`);
      }
    }
  }
  const started = Date.now();
  await Promise.all(Array.from({ length: opt.concurrency }, worker));

  const keep = ['w', 'b']
    .flatMap((c) => accepted[c].sort((a, b) => a.n - b.n).slice(0, perColour))
    .sort((a, b) => a.n - b.n);
  const complete = keep.length === opt.games;
  const date = pgnDate();
  const text = keep
    .map((g, i) => {
      const tags = tagSection({
        Event: 'Kestrova book games',
        Site: 'local',
        Date: date,
        Round: String(i + 1),
        White: g.r.white,
        Black: g.r.black,
        Result: g.r.result,
      });
      return `${tags}\n\n${g.line}\n\n`;
    })
    .join('');
  if (complete) fs.writeFileSync(opt.out, text);

  // Summary: our results per opponent and colour, what was dropped, line lengths.
  const perOpp = new Map();
  for (const g of keep) {
    const key = g.r.opponentLabel;
    if (!perOpp.has(key)) perOpp.set(key, { w: [0, 0, 0], b: [0, 0, 0] });
    const ours = g.r.oursIsWhite ? 'w' : 'b';
    const idx = g.r.result === '1/2-1/2' ? 1 : (g.r.result === '1-0') === g.r.oursIsWhite ? 0 : 2;
    perOpp.get(key)[ours][idx]++;
  }
  console.log('');
  console.log(
    `makeBook: played ${records.length} games in ${((Date.now() - started) / 1000).toFixed(0)} s, ` +
      `kept ${keep.length} (${keep.filter((g) => g.r.oursIsWhite).length} with our engine White, ` +
      `${keep.filter((g) => !g.r.oursIsWhite).length} Black), dropped ${rejected.length}`,
  );
  for (const [opp, s] of perOpp) {
    console.log(`  vs ${opp}: as White W/D/L ${s.w.join('/')}, as Black W/D/L ${s.b.join('/')}`);
  }
  const reasons = {};
  for (const x of rejected) {
    const k = x.why
      .replace(/ at \d+$/, '')
      .replace(/^only \d+ plies$/, 'fewer plies than the minimum')
      .replace(/^fault: .*/, 'a fault');
    reasons[k] = (reasons[k] || 0) + 1;
  }
  for (const [k, v] of Object.entries(reasons)) console.log(`  dropped ${v}: ${k}`);
  if (keep.length) {
    const lens = keep.map((g) => g.line.length).sort((a, b) => a - b);
    const plies = keep.map((g) => g.r.plies).sort((a, b) => a - b);
    console.log(
      `  move lines: ${lens[0]}-${lens[lens.length - 1]} characters; games ${plies[0]}-${plies[plies.length - 1]} plies; ` +
        `${new Set(keep.map((g) => g.r.opening)).size} openings`,
    );
  }
  if (ourFaults.length) {
    console.log(`  our engine's faults: ${ourFaults.length}`);
    for (const f of ourFaults) console.log(`    round ${f.round} ${f.type}: ${f.detail} (${f.log})`);
  }
  fs.rmSync(engineCwd, { recursive: true, force: true });
  if (!complete) {
    console.log(`makeBook: only ${keep.length} of ${opt.games} games could be kept; ${opt.out} not written`);
    process.exit(1);
  }
  console.log(`makeBook: wrote ${opt.out}`);
}

main().catch((err) => {
  console.error(err.stack || String(err));
  process.exit(2);
});
