'use strict';
// Checks a book move line against the way the engine's book loader reads it: at most 254
// characters per read (a longer line arrives in pieces, each classified by its first character),
// and only the first 31 plies of a game are used.

const PIECE = 254;
const BOOK_PLIES = 31;

// Why the loader would misread the line, or null when it reads it as intended.
function bookLineProblem(line, sanMoves) {
  for (let at = PIECE; at < line.length; at += PIECE) {
    const c = line[at];
    if (c === '1' || c === '[') return `a ${PIECE}-character piece starts with "${c}" at ${at}`;
  }
  const read = loaderPlies(line.slice(0, PIECE));
  const want = sanMoves.slice(0, BOOK_PLIES);
  if (read.length < want.length)
    return `only ${read.length} of the first ${want.length} plies lie in the first piece`;
  for (let i = 0; i < want.length; i++) {
    if (read[i] !== want[i]) return `ply ${i + 1} reads as "${read[i]}" instead of "${want[i]}"`;
  }
  return null;
}

// The move texts the loader takes from the first piece of a move line: pairs of a numbered
// White move ("12.Nf3", the text between the first and the next ".") and Black's reply,
// stopping at a token that does not start with a digit, at "*" in Black's place, or after 31
// plies. A token cut off by the end of the piece would be read cut, so it is left out here.
function loaderPlies(piece) {
  const tokens = piece.split(' ');
  const complete = piece.length === PIECE && !piece.endsWith(' ') ? tokens.slice(0, -1) : tokens;
  const plies = [];
  for (let i = 0; i + 0 < complete.length && plies.length < BOOK_PLIES; i += 2) {
    const w = complete[i];
    if (!/^[1-9]/.test(w)) break;
    const m = /^[^.]*\.([^.]*)/.exec(w);
    plies.push(m ? m[1] : '');
    if (plies.length >= BOOK_PLIES) break;
    const b = complete[i + 1];
    if (b === undefined || b === '' || b.startsWith('*')) break;
    plies.push(b);
  }
  return plies;
}

module.exports = { bookLineProblem, loaderPlies, PIECE, BOOK_PLIES };
