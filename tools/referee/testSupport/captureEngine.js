#!/usr/bin/env node
'use strict';
// A UCI player of the kind a beginner meets first: it takes the most valuable piece it can
// (pawn 1, knight and bishop 3, rook 5, queen 9; among equal captures one at random), and
// otherwise plays a legal move at random. It looks no further, so it never sees a recapture,
// a threat or a mate. With --mate it first plays a mate in one when it has one (a move it
// can see, like a capture), and is otherwise the same. --seed N makes its draws repeat (the
// clock seeds them otherwise).

const { Chess } = require('chess.js');
const { parseArgs } = require('node:util');

const { values: opt } = parseArgs({
  options: { seed: { type: 'string', default: '' }, mate: { type: 'boolean', default: false } },
});

let state = BigInt(opt.seed || Date.now()) | 1n;
const mask = (1n << 64n) - 1n;
// xorshift64: a draw below n.
function randomBelow(n) {
  state ^= (state << 13n) & mask;
  state ^= state >> 7n;
  state ^= (state << 17n) & mask;
  return Number(state % BigInt(n));
}

const VALUES = { p: 1, n: 3, b: 3, r: 5, q: 9 };

function chooseMove(chess) {
  const moves = chess.moves({ verbose: true });
  if (!moves.length) return null;
  if (opt.mate) {
    const mates = moves.filter((m) => {
      chess.move(m);
      const mated = chess.isCheckmate();
      chess.undo();
      return mated;
    });
    if (mates.length) return mates[randomBelow(mates.length)];
  }
  let best = 0;
  for (const m of moves) if (m.captured) best = Math.max(best, VALUES[m.captured]);
  const pool = best ? moves.filter((m) => m.captured && VALUES[m.captured] === best) : moves;
  return pool[randomBelow(pool.length)];
}

function setPosition(words) {
  const chess = new Chess();
  let i = 1;
  if (words[i] === 'fen') {
    const fen = [];
    for (++i; i < words.length && words[i] !== 'moves'; ++i) fen.push(words[i]);
    chess.load(fen.join(' '));
  } else {
    ++i;
  }
  if (words[i] === 'moves') {
    for (++i; i < words.length; ++i) {
      const w = words[i];
      chess.move({ from: w.slice(0, 2), to: w.slice(2, 4), promotion: w[4] });
    }
  }
  return chess;
}

let chess = new Chess();
const say = (text) => process.stdout.write(text + '\n');
let pending = '';
process.stdin.setEncoding('utf8');
process.stdin.on('data', (data) => {
  pending += data;
  let newline;
  while ((newline = pending.indexOf('\n')) >= 0) {
    const words = pending.slice(0, newline).trim().split(/\s+/);
    pending = pending.slice(newline + 1);
    switch (words[0]) {
      case 'uci':
        say('id name Capturer');
        say('uciok');
        break;
      case 'isready':
        say('readyok');
        break;
      case 'position':
        chess = setPosition(words);
        break;
      case 'go': {
        const m = chooseMove(chess);
        say(`bestmove ${m ? m.from + m.to + (m.promotion || '') : '0000'}`);
        break;
      }
      case 'quit':
        process.exit(0);
    }
  }
});
process.stdin.on('end', () => process.exit(0));
