'use strict';
// Runs the referee on scripted engines (each with one kind of fault) and on a real opponent,
// and checks what it reports, the PGN it writes and its exit status.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { Chess } = require('chess.js');

const REFEREE = path.join(__dirname, '..', 'referee.js');
const FAKE = path.join(__dirname, '..', 'testSupport', 'fakeEngine.js');
const fake = (args = '') => `${process.execPath} ${FAKE} ${args}`.trim();

function runReferee(args) {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'referee-test-'));
  const res = spawnSync(process.execPath, [REFEREE, '--out', out, ...args], {
    encoding: 'utf8',
    timeout: 120000,
  });
  const summaryPath = path.join(out, 'summary.json');
  const summary = fs.existsSync(summaryPath) ? JSON.parse(fs.readFileSync(summaryPath, 'utf8')) : null;
  const pgn = fs.existsSync(path.join(out, 'games.pgn'))
    ? fs.readFileSync(path.join(out, 'games.pgn'), 'utf8')
    : '';
  return { status: res.status, stdout: res.stdout, stderr: res.stderr, summary, pgn, out };
}

function splitGames(pgn) {
  return pgn.trim() ? pgn.trim().split(/\n\n(?=\[Event )/) : [];
}

function tag(game, name) {
  const m = new RegExp(`^\\[${name} "([^"]*)"\\]$`, 'm').exec(game);
  return m ? m[1] : null;
}

function writeOpenings(lines) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'referee-openings-')), 'openings.txt');
  fs.writeFileSync(file, lines.join('\n') + '\n');
  return file;
}

// Each fault, committed by our engine in game 1 (where it plays White), must be counted in its
// own column, lose the game with the right Termination, and make the exit status 1.
const FAULT_CASES = [
  { fault: 'illegal', at: 2, type: 'illegal', termination: 'rules infraction' },
  { fault: 'crash', at: 2, type: 'crash', termination: 'abandoned' },
  { fault: 'stall', at: 2, type: 'stall', termination: 'abandoned' },
  { fault: 'slow', at: 2, type: 'forfeit', termination: 'time forfeit' },
  { fault: 'claim', at: 3, type: 'falseClaim', termination: 'rules infraction' },
];

for (const c of FAULT_CASES) {
  test(`a ${c.fault} fault of our engine is counted and loses`, () => {
    const r = runReferee([
      '--engine',
      fake(`--name Ours --fault ${c.fault} --at ${c.at}`),
      '--opponent',
      `clean=${fake('--name Clean')}`,
      '--games',
      '1',
      '--tc',
      '1+0',
      '--grace',
      '1',
      '--concurrency',
      '1',
      '--max-moves',
      '60',
    ]);
    assert.strictEqual(r.status, 1, r.stdout + r.stderr);
    const faults = r.summary.faults.filter((f) => f.engine === 'Ours');
    assert.deepStrictEqual(
      faults.map((f) => f.type),
      [c.type],
    );
    const g = r.summary.groups[0];
    assert.strictEqual(g.ours[c.type], 1);
    assert.strictEqual(g.losses, 1);
    const [game] = splitGames(r.pgn);
    assert.strictEqual(tag(game, 'Result'), '0-1');
    assert.strictEqual(tag(game, 'Termination'), c.termination);
  });
}

test('clean play exits 0, and a true mate claim is no fault', () => {
  // Fool's mate: after 1.f3 e5 2.g4 our engine, Black, mates with Qh4 and says so.
  const openings = writeOpenings(['f3 e5 g4 ; fool']);
  const r = runReferee([
    '--engine',
    fake('--name Ours --script d8h4 --announce'),
    '--opponent',
    `clean=${fake('--name Clean')}`,
    '--openings',
    openings,
    '--games',
    '2',
    '--tc',
    '1+0',
    '--concurrency',
    '2',
    '--max-moves',
    '30',
  ]);
  assert.strictEqual(r.status, 0, r.stdout + r.stderr);
  assert.deepStrictEqual(r.summary.faults, []);
  const games = splitGames(r.pgn);
  assert.strictEqual(games.length, 2);
  const mated = games.find((g) => tag(g, 'Black') === 'Ours');
  assert.strictEqual(tag(mated, 'Result'), '0-1');
  assert.match(mated, /Qh4#/);
  assert.ok(r.summary.claims.some((c) => c.engine === 'Ours' && c.text === '0-1 {Black mates}' && c.holds));
});

test("a result line after the game's end speaks of the engine's own last move", () => {
  // 1.f3 e5 2.g4: the opponent plays g4 with a false claim, which ends the game. Our engine,
  // Black in round 2, has g4 already and answers Qh4#, then claims the mate: the claim holds
  // for the position after its own move, not the one the game stopped in.
  const openings = writeOpenings(['f3 e5 ; fool']);
  const r = runReferee([
    '--engine',
    fake('--name Ours --script d8h4 --announce'),
    '--opponent',
    `clean=${fake('--name Clean --script g2g4 --fault claim --at 1 --claim "1-0 {White mates}"')}`,
    '--openings',
    openings,
    '--games',
    '2',
    '--tc',
    '1+0',
    '--concurrency',
    '2',
    '--max-moves',
    '30',
  ]);
  assert.strictEqual(r.status, 0, r.stdout + r.stderr);
  // In round 1 Clean is Black, so its "1-0" is a resignation rather than a false claim.
  assert.deepStrictEqual(
    r.summary.faults.map((f) => `${f.round} ${f.engine} ${f.type}`),
    ['2 Clean falseClaim'],
  );
  const mate = r.summary.claims.find((c) => c.round === 2 && c.engine === 'Ours');
  assert.deepStrictEqual([mate.text, mate.holds, mate.ply], ['0-1 {Black mates}', true, 4]);
});

test('a mate played too late costs the game on time but its claim is no false claim', () => {
  const openings = writeOpenings(['f3 e5 g4 ; fool']);
  const r = runReferee([
    '--engine',
    fake('--name Ours --script d8h4 --announce --fault slow --at 1'),
    '--opponent',
    `clean=${fake('--name Clean')}`,
    '--openings',
    openings,
    '--games',
    '2',
    '--tc',
    '1+0',
    '--grace',
    '3',
    '--concurrency',
    '2',
    '--max-moves',
    '30',
  ]);
  assert.strictEqual(r.status, 1, r.stdout + r.stderr);
  assert.deepStrictEqual(r.summary.faults.map((f) => `${f.round} ${f.engine} ${f.type}`).sort(), [
    '1 Ours forfeit',
    '2 Ours forfeit',
  ]);
  const mate = r.summary.claims.find((c) => c.round === 2 && c.engine === 'Ours');
  assert.deepStrictEqual([mate.text, mate.holds], ['0-1 {Black mates}', true]);
});

test('fairymax against fairymax: PGN that chess.js reads, results that match the board', (t) => {
  const bin = ['/usr/games/fairymax', '/usr/bin/fairymax'].find((p) => fs.existsSync(p));
  if (!bin) {
    t.skip('fairymax is not installed (apt-get install -y fairymax)');
    return;
  }
  const r = runReferee([
    '--engine',
    bin,
    '--opponent',
    'fairymax',
    '--games',
    '2',
    '--tc',
    '2+0.02',
    '--concurrency',
    '2',
  ]);
  assert.match(
    r.stdout,
    /^MATCH .* vs fairymax tc 2\+0\.02 ponder off: games 2, W \d+ D \d+ L \d+, score [\d.]+%, Elo /m,
  );
  assert.match(
    r.stdout,
    /^ {2}faults .*: illegal moves \d+, forfeits \d+, crashes \d+, stalls \d+, false claims \d+/m,
  );
  const games = splitGames(r.pgn);
  assert.strictEqual(games.length, 2);
  for (const g of games) {
    for (const name of ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'Result', 'Termination']) {
      assert.notStrictEqual(tag(g, name), null, `tag ${name} missing in\n${g}`);
    }
    const chess = new Chess();
    chess.loadPgn(g);
    const result = tag(g, 'Result');
    if (tag(g, 'Termination') === 'normal' && chess.isCheckmate()) {
      assert.strictEqual(result, chess.turn() === 'w' ? '0-1' : '1-0');
    }
    if (chess.isDraw()) assert.strictEqual(result, '1/2-1/2');
  }
  const g = r.summary.groups[0];
  const ourFaultCount = Object.values(g.ours).reduce((a, b) => a + b, 0);
  assert.strictEqual(r.status, ourFaultCount > 0 ? 1 : 0);
});
