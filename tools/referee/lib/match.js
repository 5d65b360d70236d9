'use strict';
// Match scheduling shared by the referee and the book maker: the known opponents, the
// assignment of openings and colours by game number, a pool of games running at once, PGN
// output and the summary.

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Worker } = require('node:worker_threads');
const { exportGame, pgnDate } = require('./pgn');
const { pgnTimeControl } = require('./timeControl');
const { summarise, faultText, FAULT_TYPES } = require('./stats');

// Opponents from Debian's archive, with the arguments that put them in xboard mode.
const KNOWN_OPPONENTS = {
  fairymax: { bin: 'fairymax', args: '' },
  phalanx: { bin: 'phalanx', args: '-l-' },
  hoichess: { bin: 'hoichess', args: '-x' },
  sjeng: { bin: 'sjeng', args: '' },
};

function findBinary(bin) {
  for (const dir of (process.env.PATH || '').split(':').concat(['/usr/games', '/usr/local/games'])) {
    if (dir && fs.existsSync(path.join(dir, bin))) return path.join(dir, bin);
  }
  return null;
}

// "fairymax", or "label=command line" for any other xboard engine.
function opponentSpec(text) {
  const eq = text.indexOf('=');
  if (eq > 0) return { label: text.slice(0, eq), cmd: text.slice(eq + 1) };
  const known = KNOWN_OPPONENTS[text];
  if (!known)
    throw new Error(
      `unknown opponent "${text}" (known: ${Object.keys(KNOWN_OPPONENTS).join(', ')}, or use label=command)`,
    );
  const bin = findBinary(known.bin);
  if (!bin) throw new Error(`opponent ${text} is not installed: apt-get install -y ${text}`);
  return { label: text, cmd: `${bin}${known.args ? ' ' + known.args : ''}` };
}

// Makes a relative program path absolute, so the engine can run in another folder.
function absoluteCommand(cmd) {
  const m = /^(\S+)(.*)$/.exec(cmd.trim());
  if (!m) return cmd;
  const prog = m[1];
  if (prog.includes('/') && !path.isAbsolute(prog)) return path.resolve(prog) + m[2];
  return cmd;
}

function defaultConcurrency(ponder) {
  const cores = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;
  const free = Math.max(1, cores - 1);
  return ponder ? Math.max(1, Math.floor(free / 2)) : free;
}

// Game i of a pairing uses opening floor(i / 2) and our engine plays White in the even games,
// so each opening is played once with each colour.
function assignment(i, openings) {
  return { opening: openings[Math.floor(i / 2) % openings.length], oursIsWhite: i % 2 === 0 };
}

function reasonClass(r) {
  const t = `${r.termination}: ${r.reason}`;
  if (/mates/.test(t)) return 'mate';
  if (/stalemate/.test(t)) return 'stalemate';
  if (/repetition/.test(t)) return 'repetition';
  if (/fifty/.test(t)) return 'fifty moves';
  if (/insufficient/.test(t)) return 'insufficient material';
  if (/move limit/.test(t)) return 'move cap';
  if (/minor piece at most/.test(t)) return 'minor-piece draw claim';
  if (/resigns/.test(t)) return 'resignation';
  if (/time forfeit/.test(t)) return 'time forfeit';
  if (/stalled/.test(t)) return 'stall';
  if (/exited/.test(t)) return 'crash';
  if (/false result claim/.test(t)) return 'false claim';
  if (/illegal move|out of turn/.test(t)) return 'illegal move';
  return 'other';
}

function gameComment(r) {
  return r.reason;
}

function pgnFor(r, event, date) {
  const tags = {
    Event: event,
    Site: os.hostname() || '?',
    Date: date,
    Round: String(r.round),
    White: r.white,
    Black: r.black,
    Result: r.result,
    Termination: r.termination,
    TimeControl: r.tcPgn,
    Opening: r.opening,
    PlyCount: String(r.plies),
  };
  return exportGame(tags, r.san, r.result, gameComment(r));
}

// Runs jobs with at most `limit` at once; calls onDone for each finished one.
async function runPool(jobs, limit, runOne, onDone) {
  let next = 0;
  const results = [];
  async function worker() {
    while (next < jobs.length) {
      const job = jobs[next++];
      const r = await runOne(job);
      results.push(r);
      await onDone(r, job);
    }
  }
  await Promise.all(Array.from({ length: Math.min(limit, jobs.length) }, worker));
  return results;
}

function timestampFolder() {
  const d = new Date();
  const p = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}${p(d.getMonth() + 1)}${p(d.getDate())}-${p(d.getHours())}${p(d.getMinutes())}${p(d.getSeconds())}-${process.pid}`;
}

function playInWorker(gameOptions) {
  return new Promise((resolve, reject) => {
    const worker = new Worker(path.join(__dirname, 'gameWorker.js'), { workerData: gameOptions });
    let settled = false;
    worker.once('message', (msg) => {
      settled = true;
      worker.terminate();
      if (msg.error) reject(new Error(msg.error));
      else resolve(msg.record);
    });
    worker.once('error', (err) => {
      if (!settled) reject(err);
      settled = true;
    });
    worker.once('exit', (code) => {
      if (!settled) reject(new Error(`game worker exited with code ${code}`));
    });
  });
}

// Plays one game of a job, with our engine on the side the job gives.
async function playJob(job, cfg) {
  const ours = { name: cfg.oursName, cmd: cfg.oursCmd, cwd: cfg.oursCwd };
  const theirs = { name: job.opponent.name, cmd: job.opponent.cmd, cwd: cfg.opponentCwd };
  const white = job.oursIsWhite ? ours : theirs;
  const black = job.oursIsWhite ? theirs : ours;
  const tag = `${String(job.round).padStart(4, '0')}-${job.oursIsWhite ? 'W' : 'B'}-${job.opponent.label}`;
  const logPath = cfg.logDir ? path.join(cfg.logDir, `game-${tag}.log`) : null;
  let r;
  try {
    r = await playInWorker({
      white,
      black,
      opening: job.opening,
      tc: job.tc,
      ponder: cfg.ponder,
      post: cfg.post,
      maxMoves: cfg.maxMoves,
      marginMs: cfg.marginMs,
      graceMs: cfg.graceMs,
      round: job.round,
      acceptMinorDraws: cfg.acceptMinorDraws,
      logPath,
    });
  } catch (err) {
    // A fault of the referee itself: the game counts as unfinished and the match goes on.
    console.error(`referee error in round ${job.round}: ${err.stack || err}`);
    r = {
      round: job.round,
      white: white.name || white.cmd,
      black: black.name || black.cmd,
      opening: job.opening.name,
      result: '*',
      termination: 'unterminated',
      reason: `referee error: ${err.message}`,
      san: [],
      plies: 0,
      faults: [],
      claims: [],
      complaints: [],
      moveTimes: { w: [], b: [] },
      clocks: {},
      durationMs: 0,
      logPath,
    };
  }
  r.opponentLabel = job.opponent.label;
  r.tcLabel = job.tc.label;
  r.tcPgn = pgnTimeControl(job.tc);
  r.ponder = cfg.ponder;
  r.oursIsWhite = job.oursIsWhite;
  r.reasonClass = reasonClass(r);
  return r;
}

function printSummary(records, oursName, out = console.log) {
  const groups = summarise(records);
  out('');
  out(`Summary for ${oursName} (wins/draws/losses from its side):`);
  for (const g of groups) {
    const scorePct = g.games
      ? ((100 * (g.wins + g.draws / 2)) / (g.games - g.unfinished || 1)).toFixed(1)
      : '0.0';
    out(
      `MATCH ${oursName} vs ${g.opponent} tc ${g.tc} ponder ${g.ponder ? 'on' : 'off'}: games ${g.games}, ` +
        `W ${g.wins} D ${g.draws} L ${g.losses}${g.unfinished ? ` unfinished ${g.unfinished}` : ''}, ` +
        `score ${scorePct}%, Elo ${g.elo.text}`,
    );
    out(`  faults ${oursName}: ${faultText(g.ours)}; complaints ${g.complaintsOurs}`);
    out(`  faults ${g.opponent}: ${faultText(g.theirs)}; complaints ${g.complaintsTheirs}`);
    out(
      `  endings: ${Object.entries(g.terminations)
        .map(([k, v]) => `${k} ${v}`)
        .join(', ')}`,
    );
  }
  return groups;
}

function oursFaultCount(groups) {
  let n = 0;
  for (const g of groups) for (const t of FAULT_TYPES) n += g.ours[t];
  return n;
}

module.exports = {
  KNOWN_OPPONENTS,
  opponentSpec,
  absoluteCommand,
  defaultConcurrency,
  assignment,
  runPool,
  playJob,
  pgnFor,
  printSummary,
  oursFaultCount,
  timestampFolder,
  reasonClass,
  pgnDate,
};
