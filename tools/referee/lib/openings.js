'use strict';
// Well-known, sound opening lines of 4 to 8 plies. Every match game starts from one of them and
// each line is played with both colours, so the engines meet varied positions and the colour
// advantage cancels out. The order is fixed: the game number alone decides which line a game gets.

const fs = require('node:fs');
const { Chess } = require('chess.js');

const OPENINGS = [
  ['Ruy Lopez, Morphy Defence', 'e4 e5 Nf3 Nc6 Bb5 a6'],
  ['Ruy Lopez, Berlin Defence', 'e4 e5 Nf3 Nc6 Bb5 Nf6'],
  ['Italian Game, Giuoco Piano', 'e4 e5 Nf3 Nc6 Bc4 Bc5'],
  ['Two Knights Defence', 'e4 e5 Nf3 Nc6 Bc4 Nf6'],
  ['Scotch Game', 'e4 e5 Nf3 Nc6 d4 exd4 Nxd4'],
  ['Four Knights Game', 'e4 e5 Nf3 Nc6 Nc3 Nf6'],
  ['Petrov Defence', 'e4 e5 Nf3 Nf6 Nxe5 d6 Nf3 Nxe4'],
  ['Philidor Defence', 'e4 e5 Nf3 d6 d4 Nf6'],
  ['Vienna Game', 'e4 e5 Nc3 Nf6'],
  ["King's Gambit Accepted, Fischer Defence", 'e4 e5 f4 exf4 Nf3 d6'],
  ['Sicilian, Najdorf move order', 'e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6'],
  ['Sicilian, Open with Nc6', 'e4 c5 Nf3 Nc6 d4 cxd4 Nxd4 Nf6'],
  ['Sicilian, Taimanov', 'e4 c5 Nf3 e6 d4 cxd4 Nxd4 Nc6'],
  ['Sicilian, Alapin', 'e4 c5 c3 Nf6 e5 Nd5'],
  ['Sicilian, Closed', 'e4 c5 Nc3 Nc6 g3 g6'],
  ['Sicilian, Accelerated Dragon', 'e4 c5 Nf3 Nc6 d4 cxd4 Nxd4 g6'],
  ['Sicilian, Kan', 'e4 c5 Nf3 e6 d4 cxd4 Nxd4 a6'],
  ['French, Winawer', 'e4 e6 d4 d5 Nc3 Bb4'],
  ['French, Classical', 'e4 e6 d4 d5 Nc3 Nf6'],
  ['French, Advance', 'e4 e6 d4 d5 e5 c5'],
  ['French, Tarrasch', 'e4 e6 d4 d5 Nd2 Nf6'],
  ['Caro-Kann, Classical', 'e4 c6 d4 d5 Nc3 dxe4 Nxe4 Bf5'],
  ['Caro-Kann, Advance', 'e4 c6 d4 d5 e5 Bf5'],
  ['Caro-Kann, Panov Attack', 'e4 c6 d4 d5 exd5 cxd5 c4 Nf6'],
  ['Scandinavian Defence', 'e4 d5 exd5 Qxd5 Nc3 Qa5'],
  ['Pirc Defence', 'e4 d6 d4 Nf6 Nc3 g6'],
  ['Alekhine Defence', 'e4 Nf6 e5 Nd5 d4 d6'],
  ['Modern Defence', 'e4 g6 d4 Bg7 Nc3 d6'],
  ["Queen's Gambit Declined", 'd4 d5 c4 e6 Nc3 Nf6 Bg5 Be7'],
  ["Queen's Gambit Accepted", 'd4 d5 c4 dxc4 Nf3 Nf6 e3 e6'],
  ['Slav Defence', 'd4 d5 c4 c6 Nf3 Nf6 Nc3 dxc4'],
  ['Semi-Slav Defence', 'd4 d5 c4 c6 Nf3 Nf6 Nc3 e6'],
  ['Tarrasch Defence', 'd4 d5 c4 e6 Nc3 c5'],
  ['Nimzo-Indian Defence', 'd4 Nf6 c4 e6 Nc3 Bb4'],
  ["Queen's Indian Defence", 'd4 Nf6 c4 e6 Nf3 b6'],
  ["King's Indian Defence", 'd4 Nf6 c4 g6 Nc3 Bg7 e4 d6'],
  ['Gruenfeld Defence', 'd4 Nf6 c4 g6 Nc3 d5'],
  ['Modern Benoni', 'd4 Nf6 c4 c5 d5 e6'],
  ['Dutch Defence', 'd4 f5 g3 Nf6 Bg2 e6'],
  ['Catalan Opening', 'd4 Nf6 c4 e6 g3 d5 Bg2 Be7'],
  ['London System', 'd4 d5 Nf3 Nf6 Bf4 e6'],
  ['Bogo-Indian Defence', 'd4 Nf6 c4 e6 Nf3 Bb4+'],
  ['Benko Gambit', 'd4 Nf6 c4 c5 d5 b5'],
  ['Trompowsky Attack', 'd4 Nf6 Bg5 e6'],
  ['English, Symmetrical', 'c4 c5 Nc3 Nc6 g3 g6'],
  ['English, Reversed Sicilian', 'c4 e5 Nc3 Nf6 Nf3 Nc6'],
  ["English, King's Indian set-up", 'c4 Nf6 Nc3 g6 g3 Bg7'],
  ['Reti Opening', 'Nf3 d5 c4 c6 b3 Nf6'],
  ["King's Indian Attack", 'Nf3 d5 g3 Nf6 Bg2 e6'],
  ['Kingside Fianchetto', 'Nf3 Nf6 g3 g6 Bg2 Bg7'],
  ['Bird Opening', 'f4 d5 Nf3 Nf6 e3 g6'],
  ['Nimzowitsch-Larsen Attack', 'b3 e5 Bb2 Nc6'],
  ['Sicilian, Rossolimo', 'e4 c5 Nf3 Nc6 Bb5 g6'],
  ['Ruy Lopez, Closed', 'e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6'],
  ['Giuoco Pianissimo with c3', 'e4 e5 Nf3 Nc6 Bc4 Bc5 c3 Nf6'],
  ["Queen's Gambit Declined, Exchange", 'd4 d5 c4 e6 Nc3 Nf6 cxd5 exd5'],
  ['Sicilian, Scheveningen move order', 'e4 c5 Nf3 e6 d4 cxd4 Nxd4 Nf6'],
  ['Nimzo-Indian, Rubinstein', 'd4 Nf6 c4 e6 Nc3 Bb4 e3 O-O'],
  ['Colle System', 'd4 d5 Nf3 Nf6 e3 e6'],
  ['Torre Attack', 'd4 Nf6 Nf3 e6 Bg5 c5'],
  ['Caro-Kann, Two Knights', 'e4 c6 Nc3 d5 Nf3 Bg4'],
].map(([name, moves]) => ({ name, moves: moves.split(' ') }));

// Checks each line with chess.js and adds the coordinate form of its moves.
function prepare(openings) {
  return openings.map((o) => {
    const chess = new Chess();
    const coords = [];
    const san = [];
    for (const m of o.moves) {
      let mv;
      try {
        mv = chess.move(m, { strict: false });
      } catch {
        throw new Error(`opening "${o.name}": illegal move ${m}`);
      }
      coords.push(mv.from + mv.to + (mv.promotion || ''));
      san.push(mv.san);
    }
    if (chess.isGameOver()) throw new Error(`opening "${o.name}" ends the game`);
    return { name: o.name, san, coords };
  });
}

// An opening file holds one line per opening: SAN moves (move numbers allowed), optionally
// followed by "; name". Blank lines and lines starting with "#" are skipped.
function loadOpeningFile(path) {
  const list = [];
  for (const raw of fs.readFileSync(path, 'utf8').split('\n')) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const [movePart, namePart] = line.split(';');
    const moves = movePart
      .replace(/\d+\.(\.\.)?/g, ' ')
      .split(/\s+/)
      .filter((t) => t && !['*', '1-0', '0-1', '1/2-1/2'].includes(t));
    if (moves.length === 0) continue;
    list.push({ name: (namePart || '').trim() || `line ${list.length + 1}`, moves });
  }
  if (list.length === 0) throw new Error(`no openings in ${path}`);
  return list;
}

function openingList(path) {
  return prepare(path ? loadOpeningFile(path) : OPENINGS);
}

module.exports = { OPENINGS, openingList, prepare };
