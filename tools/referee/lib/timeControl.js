'use strict';
// Time controls as the referee keeps them: "BASE+INC" (seconds, Fischer increment), "MOVES/BASE"
// (a fresh BASE seconds after every MOVES moves of the game) and "MOVES/BASE+INC".
// All amounts are kept in milliseconds.

function parseSeconds(text) {
  const mmss = /^(\d+):(\d{1,2}(?:\.\d+)?)$/.exec(text);
  if (mmss) return Number(mmss[1]) * 60 + Number(mmss[2]);
  if (!/^\d+(\.\d+)?$/.test(text)) return NaN;
  return Number(text);
}

function parseTimeControl(text) {
  const m = /^(?:(\d+)\/)?([0-9.:]+)(?:\+([0-9.]+))?$/.exec(String(text).trim());
  if (!m) throw new Error(`bad time control "${text}" (use BASE+INC seconds or MOVES/BASE)`);
  const moves = m[1] ? Number(m[1]) : 0;
  const base = parseSeconds(m[2]);
  const inc = m[3] !== undefined ? Number(m[3]) : 0;
  if (!(base > 0) || !(inc >= 0) || Number.isNaN(inc)) throw new Error(`bad time control "${text}"`);
  return {
    moves,
    baseMs: Math.round(base * 1000),
    incMs: Math.round(inc * 1000),
    label: String(text).trim(),
  };
}

function formatNumber(x) {
  return Number.isInteger(x) ? String(x) : String(Number(x.toFixed(3)));
}

// The "level MPS BASE INC" command: BASE in minutes, or minutes:seconds when it is not a whole
// number of minutes; INC in seconds.
function levelCommand(tc) {
  const baseSeconds = Math.max(1, Math.round(tc.baseMs / 1000));
  const base =
    baseSeconds % 60 === 0
      ? String(baseSeconds / 60)
      : `${Math.floor(baseSeconds / 60)}:${String(baseSeconds % 60).padStart(2, '0')}`;
  return `level ${tc.moves} ${base} ${formatNumber(tc.incMs / 1000)}`;
}

// The PGN TimeControl tag: "40/10" or "1+0.01" in seconds.
function pgnTimeControl(tc) {
  const base = formatNumber(tc.baseMs / 1000);
  if (tc.moves > 0)
    return tc.incMs > 0 ? `${tc.moves}/${base}+${formatNumber(tc.incMs / 1000)}` : `${tc.moves}/${base}`;
  return `${base}+${formatNumber(tc.incMs / 1000)}`;
}

// A time control with its base and increment multiplied by factor: the clock of a side given
// time odds. Its label says the factor.
function scaledTimeControl(tc, factor) {
  if (factor === 1) return tc;
  return {
    moves: tc.moves,
    baseMs: Math.round(tc.baseMs * factor),
    incMs: Math.round(tc.incMs * factor),
    label: `${tc.label}x${formatNumber(factor)}`,
  };
}

// A side's clock. The time control period is counted in the game's own move numbers, so the
// moves of a preset opening count towards the first MOVES moves, as they do for the engines.
class Clock {
  constructor(tc) {
    this.tc = tc;
    this.remainingMs = tc.baseMs;
  }

  // Charges a finished move with the given game move number; returns false when the flag fell.
  charge(elapsedMs, moveNumber, marginMs) {
    const inTime = elapsedMs <= this.remainingMs + marginMs;
    this.remainingMs -= elapsedMs;
    if (!inTime) return false;
    this.remainingMs += this.tc.incMs;
    if (this.tc.moves > 0 && moveNumber % this.tc.moves === 0) this.remainingMs += this.tc.baseMs;
    return true;
  }

  centiseconds() {
    return Math.max(0, Math.floor(this.remainingMs / 10));
  }
}

module.exports = { parseTimeControl, scaledTimeControl, levelCommand, pgnTimeControl, Clock };
