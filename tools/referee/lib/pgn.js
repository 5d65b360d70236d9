'use strict';
// PGN output: the usual export form for match games, and the one-line form the engine's book
// loader reads ("1.e4 e5 2.Nf3 Nc6 ... 1-0", single blanks, no blank after the move number).

const TAG_ORDER = ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'Result'];

function pgnDate(d = new Date()) {
  const p = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}.${p(d.getMonth() + 1)}.${p(d.getDate())}`;
}

function escapeTag(value) {
  return String(value).replace(/\\/g, '\\\\').replace(/"/g, '\\"');
}

// The seven standard tags first, in their fixed order, then any others in the order given.
function tagSection(tags) {
  const lines = [];
  for (const name of TAG_ORDER) lines.push(`[${name} "${escapeTag(tags[name] ?? '?')}"]`);
  for (const [name, value] of Object.entries(tags)) {
    if (!TAG_ORDER.includes(name) && value !== undefined && value !== null) {
      lines.push(`[${name} "${escapeTag(value)}"]`);
    }
  }
  return lines.join('\n');
}

// Move text in export form, wrapped at 79 columns; the game starts from the initial position.
function exportMovetext(sanMoves, result, comment) {
  const tokens = [];
  sanMoves.forEach((san, i) => {
    if (i % 2 === 0) tokens.push(`${i / 2 + 1}.`);
    tokens.push(san);
  });
  if (comment) tokens.push(`{${comment.replace(/[{}]/g, '')}}`);
  tokens.push(result);
  const lines = [];
  let line = '';
  for (const t of tokens) {
    if (line && line.length + 1 + t.length > 79) {
      lines.push(line);
      line = t;
    } else {
      line = line ? `${line} ${t}` : t;
    }
  }
  if (line) lines.push(line);
  return lines.join('\n');
}

function exportGame(tags, sanMoves, result, comment) {
  return `${tagSection({ ...tags, Result: result })}\n\n${exportMovetext(sanMoves, result, comment)}\n\n`;
}

// The book's one-line move text.
function bookMovetext(sanMoves, result) {
  const tokens = [];
  sanMoves.forEach((san, i) => tokens.push(i % 2 === 0 ? `${i / 2 + 1}.${san}` : san));
  tokens.push(result);
  return tokens.join(' ');
}

module.exports = { pgnDate, tagSection, exportMovetext, exportGame, bookMovetext, TAG_ORDER };
