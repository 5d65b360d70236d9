'use strict';
// The rules of Chess960 (Fischer random chess), written for the referee because chess.js knows
// only the standard start: any back-rank set-up with the king between its rooks, castling by
// the Chess960 rule (king and rook end on the standard castled squares, every square they cross
// empty but for the two of them, the king not in check and no square it crosses or lands on
// attacked). Standard chess is the special case of the usual start. The class offers the part
// of chess.js's interface that the referee uses, so that a game holds either; a castling is
// given and written as king takes own rook ("e1h1") or in SAN ("O-O").
//
// Squares are 0-63, a1 = 0, h1 = 7, a8 = 56. A piece is a colour letter and a type letter,
// "wk", "bp"; an empty square is null.

const FILES = 'abcdefgh';
const squareName = (sq) => FILES[sq & 7] + String((sq >> 3) + 1);
const squareOf = (name) => FILES.indexOf(name[0]) + 8 * (Number(name[1]) - 1);
const other = (c) => (c === 'w' ? 'b' : 'w');
const onBoard = (file, rank) => file >= 0 && file < 8 && rank >= 0 && rank < 8;

const KNIGHT_STEPS = [
  [1, 2],
  [2, 1],
  [2, -1],
  [1, -2],
  [-1, -2],
  [-2, -1],
  [-2, 1],
  [-1, 2],
];
const KING_STEPS = [
  [1, 0],
  [1, 1],
  [0, 1],
  [-1, 1],
  [-1, 0],
  [-1, -1],
  [0, -1],
  [1, -1],
];
const ROOK_LINES = [
  [1, 0],
  [-1, 0],
  [0, 1],
  [0, -1],
];
const BISHOP_LINES = [
  [1, 1],
  [1, -1],
  [-1, 1],
  [-1, -1],
];
const PROMOTIONS = ['q', 'r', 'b', 'n'];

class Chess960 {
  constructor(fen) {
    this.load(fen);
  }

  // FEN with Shredder-FEN (file letters) or X-FEN (KQkq: the outermost rook on that side of the
  // king) castling rights. Throws on text that is no position.
  load(fen) {
    const fields = fen.trim().split(/\s+/);
    if (fields.length < 2) throw new Error(`FEN needs a board and a side: ${fen}`);
    const rows = fields[0].split('/');
    if (rows.length !== 8) throw new Error(`FEN board needs 8 ranks: ${fen}`);
    this.squares = new Array(64).fill(null);
    rows.forEach((row, i) => {
      let file = 0;
      for (const ch of row) {
        if (/[1-8]/.test(ch)) {
          file += Number(ch);
        } else {
          const type = ch.toLowerCase();
          if (!'pnbrqk'.includes(type) || file > 7) throw new Error(`bad FEN board: ${fen}`);
          this.squares[(7 - i) * 8 + file] = (ch === type ? 'b' : 'w') + type;
          file++;
        }
      }
      if (file !== 8) throw new Error(`FEN rank of other than 8 squares: ${fen}`);
    });
    this.side = fields[1] === 'b' ? 'b' : 'w';
    this.rights = { w: { k: null, q: null }, b: { k: null, q: null } };
    for (const ch of fields[2] && fields[2] !== '-' ? fields[2] : '') this.readRight(ch);
    this.ep = fields[3] && fields[3] !== '-' ? squareOf(fields[3]) : -1;
    this.halfMoves = Number(fields[4] ?? 0) || 0;
    this.fullMoves = Number(fields[5] ?? 1) || 1;
    this.past = [];
    this.seen = [this.positionKey()];
  }

  readRight(ch) {
    const colour = ch === ch.toUpperCase() ? 'w' : 'b';
    const letter = ch.toLowerCase();
    const rank = colour === 'w' ? 0 : 7;
    const king = this.kingSquare(colour);
    if (king < 0 || king >> 3 !== rank) return;
    const rookOn = (file) => this.squares[rank * 8 + file] === colour + 'r';
    let file = -1;
    if (letter === 'k') {
      for (let f = 7; f > (king & 7) && file < 0; f--) if (rookOn(f)) file = f;
    } else if (letter === 'q') {
      for (let f = 0; f < (king & 7) && file < 0; f++) if (rookOn(f)) file = f;
    } else if (FILES.includes(letter) && rookOn(FILES.indexOf(letter))) {
      file = FILES.indexOf(letter);
    }
    if (file < 0 || file === (king & 7)) return;
    const wing = file > (king & 7) ? 'k' : 'q';
    if (this.rights[colour][wing] === null) this.rights[colour][wing] = rank * 8 + file;
  }

  kingSquare(colour) {
    return this.squares.indexOf(colour + 'k');
  }

  turn() {
    return this.side;
  }

  moveNumber() {
    return this.fullMoves;
  }

  // Shredder-FEN: castling rights as the files of their rooks.
  fen() {
    const rows = [];
    for (let rank = 7; rank >= 0; rank--) {
      let row = '';
      let empty = 0;
      for (let file = 0; file < 8; file++) {
        const p = this.squares[rank * 8 + file];
        if (!p) {
          empty++;
          continue;
        }
        if (empty) row += empty;
        empty = 0;
        row += p[0] === 'w' ? p[1].toUpperCase() : p[1];
      }
      rows.push(empty ? row + empty : row);
    }
    let rights = '';
    for (const colour of ['w', 'b']) {
      for (const wing of ['k', 'q']) {
        const sq = this.rights[colour][wing];
        if (sq !== null) rights += colour === 'w' ? FILES[sq & 7].toUpperCase() : FILES[sq & 7];
      }
    }
    const ep = this.ep >= 0 ? squareName(this.ep) : '-';
    return `${rows.join('/')} ${this.side} ${rights || '-'} ${ep} ${this.halfMoves} ${this.fullMoves}`;
  }

  // The board as chess.js gives it: rank 8 first, each square null or { type, color }.
  board() {
    const rows = [];
    for (let rank = 7; rank >= 0; rank--) {
      const row = [];
      for (let file = 0; file < 8; file++) {
        const p = this.squares[rank * 8 + file];
        row.push(p ? { type: p[1], color: p[0], square: squareName(rank * 8 + file) } : null);
      }
      rows.push(row);
    }
    return rows;
  }

  // Whether a piece of colour by attacks sq.
  attacked(sq, by) {
    const file = sq & 7;
    const rank = sq >> 3;
    const at = (f, r) => (onBoard(f, r) ? this.squares[r * 8 + f] : undefined);
    const pawnRank = by === 'w' ? rank - 1 : rank + 1;
    if (at(file - 1, pawnRank) === by + 'p' || at(file + 1, pawnRank) === by + 'p') return true;
    for (const [df, dr] of KNIGHT_STEPS) if (at(file + df, rank + dr) === by + 'n') return true;
    for (const [df, dr] of KING_STEPS) if (at(file + df, rank + dr) === by + 'k') return true;
    const slides = (lines, types) =>
      lines.some(([df, dr]) => {
        for (let f = file + df, r = rank + dr; onBoard(f, r); f += df, r += dr) {
          const p = this.squares[r * 8 + f];
          if (p) return p[0] === by && types.includes(p[1]);
        }
        return false;
      });
    return slides(ROOK_LINES, 'rq') || slides(BISHOP_LINES, 'bq');
  }

  inCheck(colour = this.side) {
    return this.attacked(this.kingSquare(colour), other(colour));
  }

  isCheck() {
    return this.inCheck();
  }

  // Moves that obey each piece's movement, the own king's safety not yet tested; castling is
  // tested in full here.
  candidateMoves() {
    const moves = [];
    const us = this.side;
    const them = other(us);
    const forward = us === 'w' ? 1 : -1;
    for (let from = 0; from < 64; from++) {
      const p = this.squares[from];
      if (!p || p[0] !== us) continue;
      const file = from & 7;
      const rank = from >> 3;
      const add = (to, extra = {}) => moves.push({ from, to, piece: p[1], ...extra });
      const target = (f, r) => (onBoard(f, r) ? this.squares[r * 8 + f] : undefined);
      if (p[1] === 'p') {
        const lastRank = us === 'w' ? 7 : 0;
        const addPawn = (to, extra) => {
          if (to >> 3 === lastRank) for (const promotion of PROMOTIONS) add(to, { ...extra, promotion });
          else add(to, extra);
        };
        const one = from + 8 * forward;
        if (target(file, rank + forward) === null) {
          addPawn(one, {});
          const startRank = us === 'w' ? 1 : 6;
          if (rank === startRank && target(file, rank + 2 * forward) === null) add(from + 16 * forward, {});
        }
        for (const df of [-1, 1]) {
          const t = target(file + df, rank + forward);
          const to = (rank + forward) * 8 + file + df;
          if (t && t[0] === them) addPawn(to, {});
          else if (t === null && to === this.ep) add(to, { enPassant: true });
        }
        continue;
      }
      const steps = { n: KNIGHT_STEPS, k: KING_STEPS }[p[1]];
      if (steps) {
        for (const [df, dr] of steps) {
          const t = target(file + df, rank + dr);
          if (t === null || (t && t[0] === them)) add((rank + dr) * 8 + file + df);
        }
        continue;
      }
      const lines = { r: ROOK_LINES, b: BISHOP_LINES, q: ROOK_LINES.concat(BISHOP_LINES) }[p[1]];
      for (const [df, dr] of lines) {
        for (let f = file + df, r = rank + dr; onBoard(f, r); f += df, r += dr) {
          const t = this.squares[r * 8 + f];
          if (t === null) add(r * 8 + f);
          else {
            if (t[0] === them) add(r * 8 + f);
            break;
          }
        }
      }
    }
    for (const wing of ['k', 'q']) {
      const castling = this.castlingMove(wing);
      if (castling) moves.push(castling);
    }
    return moves;
  }

  // The castling of this wing when its right stands and its squares allow it; its final
  // position is tested with the other moves.
  castlingMove(wing) {
    const us = this.side;
    const rookFrom = this.rights[us][wing];
    if (rookFrom === null) return null;
    const kingFrom = this.kingSquare(us);
    const rank = kingFrom >> 3;
    const kingTo = rank * 8 + (wing === 'k' ? 6 : 2);
    const rookTo = rank * 8 + (wing === 'k' ? 5 : 3);
    if (this.squares[rookFrom] !== us + 'r') return null;
    const span = (a, b) => {
      const out = [];
      for (let s = Math.min(a, b); s <= Math.max(a, b); s++) out.push(s);
      return out;
    };
    for (const s of span(kingFrom, kingTo).concat(span(rookFrom, rookTo))) {
      if (s !== kingFrom && s !== rookFrom && this.squares[s] !== null) return null;
    }
    if (this.inCheck(us)) return null;
    for (const s of span(kingFrom, kingTo)) {
      if (s !== kingFrom && this.attacked(s, other(us))) return null;
    }
    return { from: kingFrom, to: rookFrom, piece: 'k', castle: wing, kingTo, rookTo };
  }

  // Plays a move of candidateMoves on the board, keeping what undo needs.
  play(m) {
    const us = this.side;
    this.past.push({
      squares: this.squares.slice(),
      rights: { w: { ...this.rights.w }, b: { ...this.rights.b } },
      ep: this.ep,
      halfMoves: this.halfMoves,
      fullMoves: this.fullMoves,
      seen: this.seen.length,
    });
    const capture = !m.castle && (this.squares[m.to] !== null || m.enPassant);
    if (m.castle) {
      this.squares[m.from] = null;
      this.squares[m.to] = null;
      this.squares[m.kingTo] = us + 'k';
      this.squares[m.rookTo] = us + 'r';
    } else {
      this.squares[m.to] = m.promotion ? us + m.promotion : this.squares[m.from];
      this.squares[m.from] = null;
      if (m.enPassant) this.squares[m.to - (us === 'w' ? 8 : -8)] = null;
    }
    if (m.piece === 'k') this.rights[us] = { k: null, q: null };
    for (const colour of ['w', 'b']) {
      for (const wing of ['k', 'q']) {
        const sq = this.rights[colour][wing];
        if (sq !== null && this.squares[sq] !== colour + 'r') this.rights[colour][wing] = null;
      }
    }
    this.ep = m.piece === 'p' && Math.abs(m.to - m.from) === 16 ? (m.from + m.to) / 2 : -1;
    this.halfMoves = m.piece === 'p' || capture ? 0 : this.halfMoves + 1;
    if (us === 'b') this.fullMoves++;
    this.side = other(us);
    this.seen.push(this.positionKey());
  }

  undo() {
    const last = this.past.pop();
    if (!last) return null;
    this.squares = last.squares;
    this.rights = last.rights;
    this.ep = last.ep;
    this.halfMoves = last.halfMoves;
    this.fullMoves = last.fullMoves;
    this.seen.length = last.seen;
    this.side = other(this.side);
    return true;
  }

  legalMoves() {
    const us = this.side;
    return this.candidateMoves().filter((m) => {
      this.play(m);
      const safe = !this.inCheck(us);
      this.undo();
      return safe;
    });
  }

  // Leaves of the legal-move tree of the given depth.
  perft(depth) {
    if (depth === 0) return 1;
    const moves = this.legalMoves();
    if (depth === 1) return moves.length;
    let leaves = 0;
    for (const m of moves) {
      this.play(m);
      leaves += this.perft(depth - 1);
      this.undo();
    }
    return leaves;
  }

  // A rook's starting square is what makes a right: the same squares, side, rights and a
  // capturable en-passant pawn make the same position.
  positionKey() {
    const epMatters =
      this.ep >= 0 &&
      [-1, 1].some((df) => {
        const file = (this.ep & 7) + df;
        const from = this.ep + df - (this.side === 'w' ? 8 : -8);
        return file >= 0 && file < 8 && this.squares[from] === this.side + 'p';
      });
    const rights = JSON.stringify(this.rights);
    return `${this.squares.map((p) => p || '-').join('')} ${this.side} ${rights} ${epMatters ? this.ep : '-'}`;
  }

  // SAN of a legal move, with its check or mate sign.
  san(m, legal = this.legalMoves()) {
    let text;
    if (m.castle) {
      text = m.castle === 'k' ? 'O-O' : 'O-O-O';
    } else if (m.piece === 'p') {
      const capture = m.enPassant || this.squares[m.to] !== null;
      text = (capture ? FILES[m.from & 7] + 'x' : '') + squareName(m.to);
      if (m.promotion) text += '=' + m.promotion.toUpperCase();
    } else {
      const rivals = legal.filter(
        (o) => !o.castle && o.piece === m.piece && o.to === m.to && o.from !== m.from,
      );
      let hint = '';
      if (rivals.length) {
        if (!rivals.some((o) => (o.from & 7) === (m.from & 7))) hint = FILES[m.from & 7];
        else if (!rivals.some((o) => o.from >> 3 === m.from >> 3)) hint = String((m.from >> 3) + 1);
        else hint = squareName(m.from);
      }
      text = m.piece.toUpperCase() + hint + (this.squares[m.to] !== null ? 'x' : '') + squareName(m.to);
    }
    this.play(m);
    const check = this.inCheck();
    const mate = check && this.legalMoves().length === 0;
    this.undo();
    return text + (mate ? '#' : check ? '+' : '');
  }

  // A move as the referee records it: chess.js's fields, and the UCI text (king takes rook).
  describe(m, legal) {
    return {
      from: squareName(m.from),
      to: squareName(m.to),
      piece: m.piece,
      color: this.side,
      promotion: m.promotion,
      san: this.san(m, legal),
      uci: squareName(m.from) + squareName(m.to) + (m.promotion || ''),
      castle: m.castle || null,
    };
  }

  // Plays a move given as { from, to, promotion } (castling as king takes own rook) or as SAN,
  // the check sign optional; throws for a move that is not legal, as chess.js does.
  move(given) {
    const legal = this.legalMoves();
    let found;
    if (typeof given === 'object') {
      const from = squareOf(given.from);
      const to = squareOf(given.to);
      found = legal.find(
        (m) => m.from === from && m.to === to && (m.promotion || undefined) === given.promotion,
      );
    } else {
      const text = given.replace(/[+#!?]+$/, '');
      found = legal.find((m) => this.san(m, legal).replace(/[+#]$/, '') === text);
    }
    if (!found) throw new Error(`illegal move ${JSON.stringify(given)} in ${this.fen()}`);
    const record = this.describe(found, legal);
    this.play(found);
    return record;
  }

  isCheckmate() {
    return this.inCheck() && this.legalMoves().length === 0;
  }

  isStalemate() {
    return !this.inCheck() && this.legalMoves().length === 0;
  }

  // As chess.js counts it: bare kings, one minor piece, or bishops all on one colour of square.
  isInsufficientMaterial() {
    const others = [];
    this.squares.forEach((p, sq) => {
      if (p && p[1] !== 'k') others.push({ type: p[1], shade: ((sq >> 3) + (sq & 7)) % 2 });
    });
    if (others.length === 0) return true;
    if (others.length === 1 && 'nb'.includes(others[0].type)) return true;
    return others.every((o) => o.type === 'b' && o.shade === others[0].shade);
  }

  isThreefoldRepetition() {
    const now = this.seen[this.seen.length - 1];
    return this.seen.filter((k) => k === now).length >= 3;
  }

  isDrawByFiftyMoves() {
    return this.halfMoves >= 100;
  }

  isDraw() {
    return (
      this.isDrawByFiftyMoves() ||
      this.isStalemate() ||
      this.isInsufficientMaterial() ||
      this.isThreefoldRepetition()
    );
  }

  isGameOver() {
    return this.isCheckmate() || this.isDraw();
  }
}

// Start position number n (0-959) in the usual numbering: bishops, queen, knights, then the
// rooks and king on the three files left, king in the middle.
function startPosition(n) {
  const files = new Array(8).fill(null);
  files[2 * (n % 4) + 1] = 'b';
  n = Math.floor(n / 4);
  files[2 * (n % 4)] = 'b';
  n = Math.floor(n / 4);
  const free = () => files.flatMap((p, i) => (p ? [] : [i]));
  files[free()[n % 6]] = 'q';
  n = Math.floor(n / 6);
  const knights = [
    [0, 1],
    [0, 2],
    [0, 3],
    [0, 4],
    [1, 2],
    [1, 3],
    [1, 4],
    [2, 3],
    [2, 4],
    [3, 4],
  ][n];
  const forKnights = free();
  for (const k of knights) files[forKnights[k]] = 'n';
  const [left, middle, right] = free();
  files[left] = 'r';
  files[middle] = 'k';
  files[right] = 'r';
  const black = files.join('');
  return `${black}/pppppppp/8/8/8/8/PPPPPPPP/${black.toUpperCase()} w KQkq - 0 1`;
}

module.exports = { Chess960, startPosition };
