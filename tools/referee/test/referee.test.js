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
// own column, lose the game with the right Termination, and make the exit status 1. The UCI rows
// play a UCI opponent: a missing bestmove is a stall, a second one a move out of turn.
const FAULT_CASES = [
  { proto: 'xboard', fault: 'illegal', at: 2, type: 'illegal', termination: 'rules infraction' },
  { proto: 'xboard', fault: 'crash', at: 2, type: 'crash', termination: 'abandoned' },
  { proto: 'xboard', fault: 'stall', at: 2, type: 'stall', termination: 'abandoned' },
  { proto: 'xboard', fault: 'slow', at: 2, type: 'forfeit', termination: 'time forfeit' },
  { proto: 'xboard', fault: 'claim', at: 3, type: 'falseClaim', termination: 'rules infraction' },
  { proto: 'uci', fault: 'illegal', at: 2, type: 'illegal', termination: 'rules infraction' },
  { proto: 'uci', fault: 'crash', at: 2, type: 'crash', termination: 'abandoned' },
  { proto: 'uci', fault: 'stall', at: 2, type: 'stall', termination: 'abandoned' },
  { proto: 'uci', fault: 'slow', at: 2, type: 'forfeit', termination: 'time forfeit' },
  { proto: 'uci', fault: 'double', at: 2, type: 'illegal', termination: 'rules infraction' },
];

for (const c of FAULT_CASES) {
  test(`${c.proto}: a ${c.fault} fault of our engine is counted and loses`, () => {
    const uci = c.proto === 'uci';
    const flag = uci ? '--uci ' : '';
    const r = runReferee([
      ...['--engine', fake(`${flag}--name Ours --fault ${c.fault} --at ${c.at}`), '--engine-proto', c.proto],
      ...['--opponent', `clean${uci ? ':uci' : ''}=${fake(`${flag}--name Clean`)}`],
      ...['--games', '1', '--tc', '1+0', '--grace', '1', '--concurrency', '1', '--max-moves', '60'],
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

// The features a game needs, checked as clients check them: ping always (the referee waits for
// the pong of each set-up), and for Chess960 the variant and setboard (cutechess declines a
// variant an engine does not name). A game an engine is not fit for is not played: no result,
// and the missing features count against the engines that lack them.
const FEATURE_CASES = [
  {
    name: 'no ping',
    ours: '',
    theirs: undefined,
    variant: [],
    faults: [['Ours', /^does not declare ping=1$/]],
  },
  {
    name: 'Chess960 without the variant',
    ours: 'ping=1 variants="normal"',
    theirs: undefined,
    variant: ['--variant', 'fischerandom'],
    faults: [
      ['Ours', /^does not declare fischerandom among its variants \(normal\)$/],
      ['Clean', /^does not declare fischerandom among its variants \(normal\)$/],
    ],
  },
  {
    name: 'Chess960 with an opponent without features',
    ours: 'ping=1 variants="normal,fischerandom"',
    theirs: '',
    variant: ['--variant', 'fischerandom'],
    faults: [['Clean', /^does not declare ping=1, fischerandom among its variants \(normal\)$/]],
  },
];

for (const c of FEATURE_CASES) {
  test(`xboard features: ${c.name} is declined before the game`, () => {
    const theirs = c.theirs === undefined ? '' : ` --features '${c.theirs}'`;
    const r = runReferee([
      ...['--engine', fake(`--name Ours --features '${c.ours}'`)],
      ...['--opponent', `clean=${fake(`--name Clean${theirs}`)}`, ...c.variant],
      ...['--games', '1', '--tc', '1+0', '--concurrency', '1'],
    ]);
    assert.strictEqual(r.status, c.faults.some(([e]) => e === 'Ours') ? 1 : 0, r.stdout + r.stderr);
    assert.deepStrictEqual(
      r.summary.faults.map((f) => [f.engine, f.type]),
      c.faults.map(([e]) => [e, 'protocol']),
    );
    c.faults.forEach(([, missing], i) => assert.match(r.summary.faults[i].detail, missing));
    const [game] = splitGames(r.pgn);
    assert.strictEqual(tag(game, 'Result'), '*');
    assert.strictEqual(tag(game, 'PlyCount'), '0');
    // Nothing of a game was sent to either engine.
    const logs = path.join(r.out, 'logs');
    const log = fs.readFileSync(path.join(logs, fs.readdirSync(logs)[0]), 'utf8');
    assert.doesNotMatch(log, /[WB]> (new|go)$/m, log);
  });
}

test('uci: a clean game with options and pondering, hit and missed', () => {
  // Both fakes ponder on the first legal reply; the opponent's script departs from it at once,
  // so our engine's ponder searches are stopped until the script runs out, then they hit.
  const r = runReferee([
    ...['--engine', fake('--uci --name Ours'), '--engine-proto', 'uci', '--engine-option', 'Skill Level=3'],
    ...['--opponent', `clean:uci:Skill Level=5=${fake('--uci --name Clean --script h7h6/g7g6')}`],
    ...['--games', '2', '--tc', '2+0.02', '--concurrency', '2', '--max-moves', '12', '--ponder', 'on'],
  ]);
  assert.strictEqual(r.status, 0, r.stdout + r.stderr);
  assert.deepStrictEqual(r.summary.faults, []);
  const games = splitGames(r.pgn);
  assert.deepStrictEqual(
    games.map((g) => [tag(g, 'Result'), tag(g, 'PlyCount')]),
    [
      ['1/2-1/2', '24'],
      ['1/2-1/2', '24'],
    ],
  );
  const log = fs.readFileSync(path.join(r.out, 'logs', 'game-0001-W-clean.log'), 'utf8');
  const sent = (tagSide) =>
    log
      .split('\n')
      .filter((l) => l.includes(`${tagSide}> `))
      .map((l) => l.split('> ')[1]);
  // Our engine is White in game 1.
  const ours = sent('W');
  assert.deepStrictEqual(ours.slice(0, 3), [
    'uci',
    'setoption name Skill Level value 3',
    'setoption name Ponder value true',
  ]);
  assert.ok(ours.includes('ucinewgame'));
  assert.ok(ours.some((l) => /^go ponder wtime \d+ btime \d+ winc 20 binc 20$/.test(l)));
  assert.ok(ours.includes('ponderhit') && ours.includes('stop'), ours.join('\n'));
  assert.ok(sent('B').includes('setoption name Skill Level value 5'));
  const chess = new Chess();
  chess.loadPgn(games[0]);
  const moves = chess.history({ verbose: true }).map((m) => m.from + m.to + (m.promotion || ''));
  assert.ok(ours.includes(`position startpos moves ${moves.slice(0, 8).join(' ')}`));
});

test('time odds: our engine gets its own clock, the opponent the given one', () => {
  const r = runReferee([
    ...['--engine', fake('--name Ours'), '--opponent', `clean:uci=${fake('--uci --name Clean')}`],
    ...['--games', '2', '--tc', '2+0.02', '--time-odds', '3', '--concurrency', '2', '--max-moves', '6'],
  ]);
  assert.strictEqual(r.status, 0, r.stdout + r.stderr);
  const games = splitGames(r.pgn);
  // Game 1: ours White; game 2: ours Black.
  assert.deepStrictEqual(
    games.map((g) => [tag(g, 'WhiteTimeControl'), tag(g, 'BlackTimeControl'), tag(g, 'TimeControl')]),
    [
      ['6+0.06', '2+0.02', null],
      ['2+0.02', '6+0.06', null],
    ],
  );
  // Game 1's log; each line is tagged with the board side it went to.
  const log = fs.readFileSync(path.join(r.out, 'logs', 'game-0001-W-clean.log'), 'utf8').split('\n');
  const sent = (side) => log.filter((l) => l.includes(`${side}> `)).map((l) => l.split('> ')[1]);
  assert.ok(sent('W').includes('level 0 0:06 0.06'), sent('W').join('\n'));
  // The UCI opponent, Black in game 1, is told both clocks and increments.
  const go = sent('B').find((l) => l.startsWith('go '));
  assert.match(go, /^go wtime (\d+) btime (\d+) winc 60 binc 20$/);
  const [, wtime, btime] = /wtime (\d+) btime (\d+)/.exec(go).map(Number);
  assert.ok(wtime > 5000 && btime === 2000, go);
  assert.match(r.stdout, /tc 2\+0\.02 \(ours 2\+0\.02x3\)/);
});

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

for (const proto of ['xboard', 'uci']) {
  test(`${proto}: one program against itself, with arguments on both sides`, () => {
    const flag = proto === 'uci' ? '--uci ' : '';
    const r = runReferee([
      ...['--engine', fake(`${flag}--name Same`), '--engine-proto', proto, '--engine-args', '--script a2a3'],
      ...['--opponent', `base${proto === 'uci' ? ':uci' : ''}=${fake(`${flag}--name Same --script h7h6`)}`],
      ...['--openings', writeOpenings(['e4 e5 ; open']), '--games', '2', '--tc', '1+0', '--max-moves', '6'],
    ]);
    assert.strictEqual(r.status, 0, r.stdout + r.stderr);
    assert.deepStrictEqual(r.summary.faults, []);
    assert.match(r.stdout, /^MATCH Same vs base tc 1\+0 ponder off: games 2, /m);
    const [first] = splitGames(r.pgn);
    assert.deepStrictEqual([tag(first, 'White'), tag(first, 'Black')], ['Same', 'Same (base)']);
    assert.match(first, /^1\. e4 e5 2\. a3 h6 /m);
  });
}

// An increment well above what a busy machine's scheduler takes from every move (the referee's
// own process included), so that a long enough game cannot run the clock down to nothing.
test('stockfish (UCI, Skill Level 0) against fairymax (xboard): a clean short game', (t) => {
  const stockfish = ['/usr/games/stockfish', '/usr/bin/stockfish'].find((p) => fs.existsSync(p));
  const fairymax = ['/usr/games/fairymax', '/usr/bin/fairymax'].find((p) => fs.existsSync(p));
  if (!stockfish || !fairymax) {
    t.skip('stockfish or fairymax is not installed (apt-get install -y stockfish fairymax)');
    return;
  }
  const r = runReferee([
    ...['--engine', stockfish, '--engine-proto', 'uci', '--engine-option', 'Skill Level=0'],
    ...['--opponent', 'fairymax', '--games', '1', '--tc', '3+0.2', '--max-moves', '40'],
  ]);
  assert.strictEqual(r.status, 0, r.stdout + r.stderr);
  assert.match(r.stdout, /^MATCH Stockfish \S+ vs fairymax tc 3\+0\.2 ponder off: games 1, /m);
  const [game] = splitGames(r.pgn);
  const chess = new Chess();
  chess.loadPgn(game);
  assert.strictEqual(chess.history().length, Number(tag(game, 'PlyCount')));
  assert.ok(chess.history().length > 8, game);
});

// The capture-everything player: the most valuable capture in each position (after a mate in
// one with --mate), any legal move where there is none, and clean games under the referee.
test('the capturing player takes the most valuable piece, else any legal move', () => {
  const CAPTURER = path.join(__dirname, '..', 'testSupport', 'captureEngine.js');
  const cases = [
    // The queen (d5) and a pawn (f5) hang for the knight on e3: the queen is taken.
    { fen: '4k3/8/8/3q1p2/8/4N3/8/4K3 w - - 0 1', best: ['e3d5'] },
    // Two rooks hang, one for the bishop and one for the pawn: either, never the pawn.
    { fen: '4k3/8/8/1r6/2P3r1/8/4B3/4K3 w - - 0 1', best: ['c4b5', 'e2g4'] },
    // En passant is the one capture.
    { fen: '4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 2', best: ['d5e6'] },
    // Ra8 mates and the knight on h3 hangs: the knight, unless the player looks for mates.
    { fen: '6k1/5ppp/8/8/8/7n/6P1/R3K3 w - - 0 1', best: ['g2h3'] },
    { fen: '6k1/5ppp/8/8/8/7n/6P1/R3K3 w - - 0 1', best: ['a1a8'], args: ['--mate'] },
    // Looking for mates, with none there: still the queen.
    { fen: '4k3/8/8/3q1p2/8/4N3/8/4K3 w - - 0 1', best: ['e3d5'], args: ['--mate'] },
  ];
  for (const c of cases) {
    for (const seed of [1, 2, 3, 4]) {
      const res = spawnSync(process.execPath, [CAPTURER, '--seed', String(seed), ...(c.args || [])], {
        input: `uci\nposition fen ${c.fen}\ngo\nquit\n`,
        encoding: 'utf8',
      });
      const move = /^bestmove (\S+)$/m.exec(res.stdout);
      assert.ok(move && c.best.includes(move[1]), `${c.fen}: ${res.stdout}`);
    }
  }
  // Without a capture: a legal move, and not always the same one.
  const seen = new Set();
  for (const seed of [1, 2, 3, 4, 5, 6]) {
    const res = spawnSync(process.execPath, [CAPTURER, '--seed', String(seed)], {
      input: 'uci\nposition startpos moves e2e4\ngo\nquit\n',
      encoding: 'utf8',
    });
    const move = /^bestmove (\S+)$/m.exec(res.stdout)[1];
    const chess = new Chess();
    chess.move('e4');
    assert.ok(chess.move({ from: move.slice(0, 2), to: move.slice(2, 4) }), move);
    seen.add(move);
  }
  assert.ok(seen.size > 1, [...seen].join(' '));
  const r = runReferee([
    ...['--engine', `${process.execPath} ${CAPTURER}`, '--engine-proto', 'uci'],
    ...['--opponent', `first:uci=${fake('--uci')}`, '--games', '2', '--tc', '5+0', '--max-moves', '40'],
  ]);
  assert.strictEqual(r.status, 0, r.stdout + r.stderr);
  assert.deepStrictEqual(r.summary.faults, []);
});
