'use strict';
// The referee's pure parts: reading engine output, time controls, the Elo estimate, the
// opening list and the book-line check.

const test = require('node:test');
const assert = require('node:assert');
const { Chess } = require('chess.js');
const { parseMoveLine, parseClaimLine, applyMoveText, claimHolds, minorPiecesOnly } = require('../lib/game');
const { parseTimeControl, scaledTimeControl, levelCommand, Clock } = require('../lib/timeControl');
const { eloEstimate } = require('../lib/stats');
const { openingList } = require('../lib/openings');
const { bookLineProblem, loaderPlies } = require('../lib/bookLine');
const { bookMovetext } = require('../lib/pgn');

test('engine output: move lines in both forms, thinking lines and result lines', () => {
  const cases = [
    ['move e2e4', 'e2e4'],
    ['move e7e8q', 'e7e8q'],
    ['12. ... g1f3', 'g1f3'],
    ['1. ... e2e4', 'e2e4'],
    ['1. e2e4', 'e2e4'],
    [' 6   -25      7     67731  d7d5 e4e5 e7e6 d2d4 f8b4 c2c3 b4e7 ', null],
    ['1. e4 e5 2. Nf3', null],
    ['kibitz W: -25 Nodes: 65670 QNodes: 17780 Evals: 48613 cs: 8 knps: 927', null],
    ['1-0 {White mates}', null],
  ];
  for (const [line, want] of cases) assert.strictEqual(parseMoveLine(line), want, line);
  assert.deepStrictEqual(parseClaimLine('1/2-1/2 {Draw by Repetition}'), {
    result: '1/2-1/2',
    text: '1/2-1/2 {Draw by Repetition}',
  });
  assert.strictEqual(parseClaimLine('0-1 {Black mates}').result, '0-1');
  assert.strictEqual(parseClaimLine('1-0').result, '1-0');
  assert.strictEqual(parseClaimLine('resign'), null);
  assert.strictEqual(parseClaimLine('10. ... e2e4'), null);
});

test('move text: castling by the king, promotions need their piece, nothing illegal passes', () => {
  const castle = new Chess('r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1');
  assert.strictEqual(applyMoveText(castle, 'e1g1').san, 'O-O');
  const promo = () => new Chess('8/4P3/8/8/8/8/k7/4K3 w - - 0 1');
  assert.strictEqual(applyMoveText(promo(), 'e7e8'), null);
  assert.strictEqual(applyMoveText(promo(), 'e7e8n').san, 'e8=N');
  assert.strictEqual(applyMoveText(new Chess(), 'e2e4q'), null);
  for (const bad of ['e2e5', '--', '0000', 'a1a1', 'Ke2'])
    assert.strictEqual(applyMoveText(new Chess(), bad), null, bad);
  assert.strictEqual(applyMoveText(new Chess(), 'Nf3').san, 'Nf3');
});

test('result claims: what the rules give, and the minor-piece endings they play on', () => {
  const cases = [
    // fen, claim, holds by the rules, at most a minor piece each
    ['8/8/8/4n3/3k2N1/6K1/8/8 b - - 0 78', '1/2-1/2', false, true],
    ['8/8/8/4b3/3k2N1/6K1/8/8 b - - 0 78', '1/2-1/2', false, true],
    ['8/8/8/4k3/8/6K1/8/8 b - - 0 78', '1/2-1/2', true, true],
    ['8/8/8/4k3/6N1/6K1/8/8 b - - 0 78', '1/2-1/2', true, true],
    ['8/8/8/4k3/5NN1/6K1/8/8 b - - 0 78', '1/2-1/2', false, false],
    ['8/8/8/4k3/6R1/6K1/8/8 b - - 0 78', '1/2-1/2', false, false],
    ['rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3', '0-1', true, false],
    ['rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3', '1-0', false, false],
    ['7k/5Q2/6K1/8/8/8/8/8 b - - 0 1', '1/2-1/2', true, false],
  ];
  for (const [fen, claim, holds, minor] of cases) {
    const chess = new Chess(fen);
    assert.strictEqual(claimHolds(chess, claim), holds, `${claim} in ${fen}`);
    assert.strictEqual(minorPiecesOnly(chess), minor, fen);
  }
});

test('time controls: parsing, the level command and the clock', () => {
  assert.deepStrictEqual(parseTimeControl('1+0.01'), { moves: 0, baseMs: 1000, incMs: 10, label: '1+0.01' });
  assert.deepStrictEqual(parseTimeControl('40/10'), { moves: 40, baseMs: 10000, incMs: 0, label: '40/10' });
  assert.strictEqual(levelCommand(parseTimeControl('1+0.01')), 'level 0 0:01 0.01');
  assert.strictEqual(levelCommand(parseTimeControl('40/10')), 'level 40 0:10 0');
  assert.strictEqual(levelCommand(parseTimeControl('120+2')), 'level 0 2 2');
  assert.throws(() => parseTimeControl('fast'));
  const clock = new Clock(parseTimeControl('40/10'));
  assert.ok(clock.charge(9000, 39, 0));
  assert.strictEqual(clock.remainingMs, 1000);
  assert.ok(clock.charge(500, 40, 0)); // move 40 ends the period: a fresh 10 s
  assert.strictEqual(clock.remainingMs, 10500);
  assert.strictEqual(clock.charge(10600, 41, 0), false);
  assert.deepStrictEqual(scaledTimeControl(parseTimeControl('40/10+0.1'), 4), {
    moves: 40,
    baseMs: 40000,
    incMs: 400,
    label: '40/10+0.1x4',
  });
  const inc = new Clock(parseTimeControl('1+0.5'));
  assert.ok(inc.charge(200, 1, 0));
  assert.strictEqual(inc.remainingMs, 1300);
});

test('Elo estimate: even score, a known score, and its error bar shrinking with games', () => {
  assert.strictEqual(Math.abs(Math.round(eloEstimate(5, 0, 5).elo)), 0);
  assert.strictEqual(Math.round(eloEstimate(75, 0, 25).elo), 191);
  assert.ok(eloEstimate(750, 0, 250).error < eloEstimate(75, 0, 25).error / 2);
  assert.strictEqual(eloEstimate(3, 0, 0).text, '+inf');
});

test('openings: legal, 4 to 8 plies, all different', () => {
  const list = openingList();
  assert.ok(list.length >= 40);
  assert.strictEqual(new Set(list.map((o) => o.san.join(' '))).size, list.length);
  for (const o of list) {
    assert.ok(o.san.length >= 4 && o.san.length <= 8, o.name);
    const chess = new Chess();
    for (const mv of o.coords) chess.move({ from: mv.slice(0, 2), to: mv.slice(2, 4) });
    assert.strictEqual(chess.history().join(' '), o.san.join(' '));
  }
});

test('book lines: the loader reads the first 31 plies, and bad piece boundaries are caught', () => {
  const chess = new Chess();
  const san = [];
  // A long quiet game: knights shuffle, with pawn moves to keep it from repeating.
  const cycle = ['Nf3', 'Nf6', 'Ng1', 'Ng8'];
  const pawns = [
    'a3',
    'a6',
    'b3',
    'b6',
    'c3',
    'c6',
    'd3',
    'd6',
    'e3',
    'e6',
    'h3',
    'h6',
    'a4',
    'a5',
    'b4',
    'b5',
  ];
  for (let i = 0; san.length < 100; i++) {
    for (const m of cycle) san.push(chess.move(m).san);
    san.push(chess.move(pawns[(2 * i) % 16]).san, chess.move(pawns[(2 * i + 1) % 16]).san);
    if (i % 8 === 7) break;
  }
  const line = bookMovetext(san, '1/2-1/2');
  assert.match(line, /^1\.Nf3 Nf6 2\.Ng1 Ng8 3\.a3 a6 4\.Nf3 /);
  assert.deepStrictEqual(loaderPlies(line.slice(0, 254)).slice(0, 31), san.slice(0, 31));
  const verdict = bookLineProblem(line, san);
  const boundaryChars = [];
  for (let at = 254; at < line.length; at += 254) boundaryChars.push(line[at]);
  assert.strictEqual(
    verdict === null,
    !boundaryChars.some((c) => c === '1'),
    `${verdict} / ${boundaryChars}`,
  );
  // Force a "1" onto the first boundary: pad the line so that a move number lands there.
  const padded = ' '.repeat(254 - line.indexOf(' 10.') - 1) + line;
  assert.strictEqual(padded[254], '1');
  assert.match(bookLineProblem(padded, san), /starts with "1"/);
  // Moves so long that ply 31 falls outside the first piece.
  const long = bookMovetext(
    san.map((s) => s.padEnd(12, '+')),
    '*',
  );
  assert.match(
    bookLineProblem(
      long,
      san.map((s) => s.padEnd(12, '+')),
    ),
    /first piece/,
  );
});
