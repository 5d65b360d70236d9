'use strict';
// The referee's own Chess960 rules: leaf counts against the engine's Chess960 suite, the start
// position numbering, and castling as the referee reads and records it.

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { Chess960, startPosition } = require('../lib/chess960');
const { applyMoveText, ruleResult } = require('../lib/game');

// Deeper counts (D4) were checked by hand; they take close to a minute here.
const MAX_DEPTH = 3;

test('perft: every position of the Chess960 suite in both FEN forms, up to depth 3', () => {
  const suite = path.join(__dirname, '../../../tests/data/perft960.epd');
  const lines = fs
    .readFileSync(suite, 'utf8')
    .split('\n')
    .filter((l) => l && !l.startsWith('#'));
  assert.ok(lines.length >= 20);
  for (const line of lines) {
    const [fen, ...fields] = line.split(';');
    const board = new Chess960(fen);
    for (const field of fields) {
      const [depthWord, count] = field.trim().split(' ');
      const depth = Number(depthWord.slice(1));
      if (depth <= MAX_DEPTH) assert.strictEqual(board.perft(depth), Number(count), `${fen} depth ${depth}`);
    }
  }
});

test('start positions: the usual numbering, the standard one at 518', () => {
  assert.strictEqual(startPosition(518), 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1');
  assert.strictEqual(startPosition(0), 'bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w KQkq - 0 1');
  assert.strictEqual(startPosition(959), 'rkrnnqbb/pppppppp/8/8/8/8/PPPPPPPP/RKRNNQBB w KQkq - 0 1');
  // X-FEN in, Shredder-FEN out.
  assert.strictEqual(
    new Chess960(startPosition(0)).fen(),
    'bbqnnrkr/pppppppp/8/8/8/8/PPPPPPPP/BBQNNRKR w HFhf - 0 1',
  );
});

test('castling: king takes own rook or SAN, recorded for UCI as king takes rook', () => {
  // The king beside its g1 rook; f1g1 is also the king's plain step when g1 is empty.
  const cases = [
    ['1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1', 'f1g1', 'O-O', 'f1g1', '1R3RK1'],
    ['1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w GBgb - 0 1', 'O-O-O', 'O-O-O', 'f1b1', '2KR2R1'],
    ['4k3/8/8/8/8/8/8/1R3K1R w HB - 0 1', 'f1g1', 'Kg1', 'f1g1', '1R4KR'],
    ['4k3/8/8/8/8/8/8/1R3K1R w HB - 0 1', 'O-O', 'O-O', 'f1h1', '1R3RK1'],
    ['rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1', 'b1a1', 'O-O-O', 'b1a1', '2KR3R'],
  ];
  for (const [fen, text, san, uci, firstRank] of cases) {
    const board = new Chess960(fen);
    const mv = applyMoveText(board, text);
    assert.ok(mv, `${text} in ${fen}`);
    assert.strictEqual(mv.san, san, text);
    assert.strictEqual(mv.uci, uci, text);
    assert.strictEqual(board.fen().split(' ')[0].split('/')[7], firstRank, text);
  }
  // The queen on a1 would see the castled king on c1 once the b1 rook has gone to d1.
  const shielded = new Chess960('4k3/8/8/8/8/8/8/qRK4R w HB - 0 1');
  assert.strictEqual(applyMoveText(shielded, 'c1b1'), null);
  assert.ok(applyMoveText(shielded, 'c1h1'));
  // Standard castling in this notation is king takes rook; the king's two steps is no move.
  assert.strictEqual(applyMoveText(new Chess960('r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1'), 'e1g1'), null);
});

test('results: mate by castling, and threefold repetition of the same rights', () => {
  const board = new Chess960('2rkr3/2p1p3/8/8/8/8/8/RK6 w A - 0 1');
  applyMoveText(board, 'O-O-O');
  assert.deepStrictEqual(ruleResult(board), { result: '1-0', reason: 'White mates' });
  const shuffle = new Chess960('4k3/8/8/8/8/8/8/R3K2R w - - 0 1');
  for (const text of ['e1d1', 'e8d8', 'd1e1', 'd8e8', 'e1d1', 'e8d8', 'd1e1']) applyMoveText(shuffle, text);
  assert.strictEqual(ruleResult(shuffle), null);
  applyMoveText(shuffle, 'd8e8');
  assert.strictEqual(ruleResult(shuffle).reason, 'threefold repetition');
});
