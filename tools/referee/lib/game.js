'use strict';
// One game between two xboard engines. chess.js judges every move and every result claim; the
// referee keeps both clocks itself and tells each engine its time before each move.

const { Chess } = require('chess.js');
const { Engine } = require('./engine');
const { GameLog } = require('./gameLog');
const { Clock, levelCommand } = require('./timeControl');

const SIDES = ['w', 'b'];
const other = (s) => (s === 'w' ? 'b' : 'w');
const colourName = (s) => (s === 'w' ? 'White' : 'Black');
const winFor = (s) => (s === 'w' ? '1-0' : '0-1');

// Move output: "move e2e4", or the old forms "12. ... g1f3" (Black or White) and "1. e2e4".
function parseMoveLine(line) {
  const t = line.trim();
  let m = /^move\s+(\S+)\s*$/.exec(t);
  if (m) return m[1];
  m = /^\d+\s*\.\s*\.\.\.\s*(\S+)\s*$/.exec(t);
  if (m) return m[1];
  m = /^\d+\s*\.\s+([a-h][1-8][a-h][1-8][qrbnQRBN]?)\s*$/.exec(t);
  if (m) return m[1];
  return null;
}

// Result lines: "1-0 {White mates}", "0-1 {...}", "1/2-1/2 {...}".
function parseClaimLine(line) {
  const m = /^\s*(1-0|0-1|1\/2-1\/2)(?:\s+(\{.*\}?)|\s*$)/.exec(line);
  return m ? { result: m[1], text: line.trim() } : null;
}

// Applies the move text to chess.js; coordinate moves go by their squares (castling as the
// king's two-square move), anything else is read as SAN. Returns the chess.js move or null.
function applyMoveText(chess, text) {
  const coord = /^([a-h][1-8])([a-h][1-8])([qrbnQRBN])?$/.exec(text);
  if (coord) {
    const [, from, to, promo] = coord;
    let mv;
    try {
      // chess.js refuses a promotion without its piece; a piece letter on a move that is no
      // promotion it would ignore, so that case is refused here.
      mv = chess.move(promo ? { from, to, promotion: promo.toLowerCase() } : { from, to });
    } catch {
      return null;
    }
    if (promo && !mv.promotion) {
      chess.undo();
      return null;
    }
    return mv;
  }
  if (text === '--' || text === '0000' || text === '@@@@' || /^Z0$/i.test(text)) return null;
  try {
    const mv = chess.move(text.replace(/^0-0-0/, 'O-O-O').replace(/^0-0/, 'O-O'), { strict: false });
    return mv && mv.from !== mv.to ? mv : null;
  } catch {
    return null;
  }
}

function onlyKing(chess, colour) {
  for (const row of chess.board()) {
    for (const sq of row) if (sq && sq.color === colour && sq.type !== 'k') return false;
  }
  return true;
}

// King and at most one bishop or knight on each side: mate can still be helped along, so the
// rules play on, but an engine may count it as a draw (see the acceptMinorDraws option).
function minorPiecesOnly(chess) {
  const minors = { w: 0, b: 0 };
  for (const row of chess.board()) {
    for (const sq of row) {
      if (!sq || sq.type === 'k') continue;
      if (sq.type !== 'n' && sq.type !== 'b') return false;
      minors[sq.color]++;
    }
  }
  return minors.w <= 1 && minors.b <= 1;
}

// The result that chess.js gives the position, or null while the game goes on.
function ruleResult(chess) {
  // One legal-move generation per test: chess.js move generation is the referee's main cost.
  const inCheck = chess.isCheck();
  if (inCheck && chess.isCheckmate()) {
    const winner = other(chess.turn());
    return { result: winFor(winner), reason: `${colourName(winner)} mates` };
  }
  if (!inCheck && chess.isStalemate()) return { result: '1/2-1/2', reason: 'stalemate' };
  if (chess.isInsufficientMaterial()) return { result: '1/2-1/2', reason: 'insufficient material' };
  if (chess.isThreefoldRepetition()) return { result: '1/2-1/2', reason: 'threefold repetition' };
  if (chess.isDrawByFiftyMoves()) return { result: '1/2-1/2', reason: 'fifty-move rule' };
  return null;
}

// Whether a claimed result is what the rules say at that point.
function claimHolds(chess, result) {
  if (result === '1/2-1/2') return chess.isDraw();
  if (!chess.isCheckmate()) return false;
  return result === winFor(other(chess.turn()));
}

function engineMoveText(engine, mv) {
  const text = engine.features.san ? mv.san : mv.from + mv.to + (mv.promotion || '');
  return engine.features.usermove ? `usermove ${text}` : text;
}

/**
 * Plays one game. opts: { white, black: engine specs { name, cmd, cwd }, opening: { name, san,
 * coords }, tc, ponder, post, maxMoves, marginMs, graceMs, logPath, round, acceptMinorDraws }.
 */
function playGame(opts) {
  const log = new GameLog(opts.logPath);
  const tc = opts.tc;
  const marginMs = opts.marginMs ?? 0;
  const graceMs = opts.graceMs ?? 5000;
  const maxMoves = opts.maxMoves ?? 300;
  const engines = { w: new Engine(opts.white, 'W', log), b: new Engine(opts.black, 'B', log) };
  const clocks = { w: new Clock(tc), b: new Clock(tc) };
  const chess = new Chess();
  const sanMoves = [];
  const knownPly = { w: 0, b: 0 };
  // Moves an engine printed after the game had ended: they are not part of the game, but a
  // result line that follows them speaks of the position they lead to.
  const movesAfterEnd = { w: [], b: [] };
  const started = { w: false, b: false };
  const faults = [];
  const claims = [];
  const complaints = [];
  const moveTimes = { w: [], b: [] };
  let waitingFor = null;
  let turnStart = 0n;
  let stallTimer = null;
  let over = false;
  let finishGame = null;
  const gameStart = Date.now();

  const name = (s) => engines[s].displayName;

  const fault = (s, type, detail) => {
    const f = { side: s, engine: name(s), type, detail, ply: sanMoves.length, context: log.context() };
    faults.push(f);
    log.note(`FAULT ${type} by ${colourName(s)} (${name(s)}): ${detail}`);
    return f;
  };

  const positionAt = (ply) => {
    if (ply === sanMoves.length) return chess;
    const c = new Chess();
    for (let i = 0; i < ply; i++) c.move(sanMoves[i]);
    return c;
  };

  // The position as the engine of side s knows it.
  const enginePosition = (s) => {
    if (movesAfterEnd[s].length === 0) return positionAt(knownPly[s]);
    const c = new Chess();
    for (let i = 0; i < knownPly[s]; i++) c.move(sanMoves[i]);
    for (const san of movesAfterEnd[s]) c.move(san);
    return c;
  };

  const trackMoveAfterEnd = (s, text) => {
    const pos = enginePosition(s);
    if (pos.turn() !== s) return;
    const mv = applyMoveText(pos, text);
    if (mv) {
      movesAfterEnd[s].push(mv.san);
      log.note(`${colourName(s)} moved ${mv.san} after the end; its result lines now refer to that position`);
    }
  };

  return new Promise((resolve) => {
    finishGame = resolve;
    run().catch((err) => {
      log.note(`referee error: ${err.stack || err}`);
      end('*', 'unterminated', `referee error: ${err.message}`);
    });
  });

  async function run() {
    for (const s of SIDES) {
      engines[s].lineHandler = (line, now, isErr) => onLine(s, line, now, isErr);
      engines[s].start();
    }
    const hs = await Promise.all(SIDES.map((s) => engines[s].handshake()));
    for (const [i, s] of SIDES.entries()) {
      log.note(`${colourName(s)} handshake: ${hs[i]}; features ${JSON.stringify(engines[s].features)}`);
    }
    for (const s of SIDES) {
      if (engines[s].exited) {
        fault(s, 'crash', `exited during start-up: ${JSON.stringify(engines[s].exitInfo)}`);
      }
    }
    if (faults.length) {
      const crashed = faults.map((f) => f.side);
      const result = crashed.length === 2 ? '*' : winFor(other(crashed[0]));
      return end(result, 'abandoned', `${crashed.map((s) => name(s)).join(' and ')} exited during start-up`);
    }
    for (const s of SIDES) engines[s].exitHandler = (info) => onExit(s, info);

    for (const s of SIDES) {
      const e = engines[s];
      e.send('new');
      e.send(levelCommand(tc));
      e.send(opts.post === false ? 'nopost' : 'post');
      e.send(opts.ponder ? 'hard' : 'easy');
      e.send('force');
    }
    for (const [i, san] of opts.opening.san.entries()) {
      const mv = chess.move(san);
      sanMoves.push(mv.san);
      for (const s of SIDES) engines[s].send(engineMoveText(engines[s], mv));
      if (i === opts.opening.san.length - 1) log.note(`opening ${opts.opening.name}: ${sanMoves.join(' ')}`);
    }
    knownPly.w = knownPly.b = sanMoves.length;
    await Promise.all(SIDES.map((s) => engines[s].sync()));
    if (over) return;
    startTurn(null);
  }

  // Tells the side to move its clock (and the opponent's move, if any) and starts its clock.
  function startTurn(lastMove) {
    const s = chess.turn();
    const e = engines[s];
    if (e.features.time !== false) {
      e.send(`time ${clocks[s].centiseconds()}`);
      e.send(`otim ${clocks[other(s)].centiseconds()}`);
    }
    if (lastMove) {
      e.send(engineMoveText(e, lastMove));
      knownPly[s] = sanMoves.length;
    }
    if (!started[s]) {
      e.send('go');
      started[s] = true;
    }
    waitingFor = s;
    turnStart = process.hrtime.bigint();
    const limit = Math.max(0, clocks[s].remainingMs) + graceMs;
    stallTimer = setTimeout(() => {
      stallTimer = null;
      if (over || waitingFor !== s) return;
      fault(
        s,
        'stall',
        `no move within ${(limit / 1000).toFixed(2)} s (clock ${(clocks[s].remainingMs / 1000).toFixed(2)} s + ${graceMs / 1000} s grace)`,
      );
      end(winFor(other(s)), 'abandoned', `${name(s)} stalled`);
    }, limit);
  }

  function onLine(s, line, now, isErr) {
    if (isErr) {
      if (/^\s*(Illegal move|Error)/i.test(line))
        complaints.push({ side: s, engine: name(s), text: line.trim(), ply: knownPly[s] });
      return;
    }
    const claim = parseClaimLine(line);
    if (claim) return onClaim(s, claim);
    if (over) {
      const late = parseMoveLine(line);
      if (late !== null) trackMoveAfterEnd(s, late);
      return;
    }
    if (/^\s*resign\s*$/.test(line)) {
      return end(winFor(other(s)), 'normal', `${name(s)} resigns`);
    }
    if (/^\s*(Illegal move|Error|UNKNOWN COMMAND)/i.test(line)) {
      complaints.push({ side: s, engine: name(s), text: line.trim(), ply: knownPly[s] });
      return;
    }
    const moveText = parseMoveLine(line);
    if (moveText !== null) onMove(s, moveText, now);
  }

  function onMove(s, text, now) {
    if (waitingFor !== s || chess.turn() !== s) {
      fault(s, 'illegal', `move "${text}" out of turn (${colourName(chess.turn())} to move)`);
      return end(winFor(other(s)), 'rules infraction', `${name(s)} moved out of turn`);
    }
    if (stallTimer) clearTimeout(stallTimer);
    stallTimer = null;
    waitingFor = null;
    const elapsedMs = Number(now - turnStart) / 1e6;
    const moveNumber = chess.moveNumber();
    const before = clocks[s].remainingMs;
    moveTimes[s].push(elapsedMs);
    if (!clocks[s].charge(elapsedMs, moveNumber, marginMs)) {
      fault(
        s,
        'forfeit',
        `move "${text}" after ${(elapsedMs / 1000).toFixed(3)} s with ${(before / 1000).toFixed(3)} s on the clock`,
      );
      const result = onlyKing(chess, other(s)) ? '1/2-1/2' : winFor(other(s));
      end(result, 'time forfeit', `${name(s)} forfeits on time`);
      // The late move stays out of the game, but the engine has played it on its board.
      trackMoveAfterEnd(s, text);
      return;
    }
    const mv = applyMoveText(chess, text);
    if (!mv) {
      fault(s, 'illegal', `illegal move "${text}" in ${chess.fen()}`);
      return end(winFor(other(s)), 'rules infraction', `${name(s)} played the illegal move ${text}`);
    }
    sanMoves.push(mv.san);
    knownPly[s] = sanMoves.length;
    log.note(
      `${colourName(s)} ${moveNumber}${s === 'w' ? '.' : '...'} ${mv.san} in ${(elapsedMs / 1000).toFixed(3)} s, clock ${(clocks[s].remainingMs / 1000).toFixed(3)} s`,
    );
    const rule = ruleResult(chess);
    if (rule) return end(rule.result, 'normal', rule.reason, mv);
    if (sanMoves.length >= 2 * maxMoves) {
      return end('1/2-1/2', 'adjudication', `draw by the ${maxMoves}-move limit`, mv);
    }
    startTurn(mv);
  }

  function onClaim(s, claim) {
    const pos = enginePosition(s);
    const plyKnown = knownPly[s] + movesAfterEnd[s].length;
    const holds = claimHolds(pos, claim.result);
    const resigns = claim.result === winFor(other(s));
    const minorDraw = !holds && claim.result === '1/2-1/2' && opts.acceptMinorDraws && minorPiecesOnly(pos);
    claims.push({
      side: s,
      engine: name(s),
      text: claim.text,
      ply: plyKnown,
      holds: holds || minorDraw,
      minorDraw,
    });
    if (holds) {
      log.note(`${colourName(s)} claim "${claim.text}" holds`);
      return;
    }
    if (minorDraw) {
      log.note(`${colourName(s)} claim "${claim.text}" accepted: a minor piece at most on each side`);
      if (!over)
        end('1/2-1/2', 'adjudication', `draw claimed by ${name(s)} with a minor piece at most on each side`);
      return;
    }
    if (resigns) {
      if (!over) end(claim.result, 'normal', `${name(s)} resigns`);
      return;
    }
    const note =
      claim.result === '1/2-1/2' && minorPiecesOnly(pos)
        ? ' (a minor piece at most on each side: mate is still possible)'
        : '';
    fault(
      s,
      'falseClaim',
      `claimed "${claim.text}" at ply ${plyKnown} (${pos.fen()}), which the rules do not give${note}`,
    );
    if (!over) end(winFor(other(s)), 'rules infraction', `${name(s)} made a false result claim`);
  }

  function onExit(s, info) {
    if (over) return;
    fault(
      s,
      'crash',
      `exited during the game: code=${info.code} signal=${info.signal}${info.error ? ' ' + info.error : ''}`,
    );
    end(winFor(other(s)), 'abandoned', `${name(s)} exited`);
  }

  // Ends the game: the last move goes to the other engine (so it can see the end and claim),
  // the result goes to both, then both are shut down.
  async function end(result, termination, reason, lastMove) {
    if (over) return;
    over = true;
    waitingFor = null;
    if (stallTimer) clearTimeout(stallTimer);
    stallTimer = null;
    log.note(`game over: ${result} (${termination}: ${reason})`);
    if (lastMove) {
      const s = chess.turn();
      const e = engines[s];
      if (!e.exited) {
        if (e.features.time !== false) {
          e.send(`time ${clocks[s].centiseconds()}`);
          e.send(`otim ${clocks[other(s)].centiseconds()}`);
        }
        e.send(engineMoveText(e, lastMove));
        knownPly[s] = sanMoves.length;
      }
    }
    // A moment for result lines that follow the final move.
    await new Promise((r) => setTimeout(r, 300));
    for (const s of SIDES) {
      const e = engines[s];
      e.lineHandler = null;
      e.exitHandler = null;
      if (!e.exited) e.send(`result ${result} {${reason}}`);
    }
    const exits = await Promise.all(SIDES.map((s) => engines[s].stop()));
    SIDES.forEach((s, i) => {
      const info = exits[i];
      const e = engines[s];
      const crashedBefore = faults.some((f) => f.side === s && f.type === 'crash');
      if (!crashedBefore && info && info.signal && !e.killedByUs) {
        fault(s, 'crash', `died on shutdown: signal ${info.signal}`);
      }
      if (!info) log.note(`${colourName(s)} could not be stopped`);
    });
    await log.close();
    finishGame({
      round: opts.round,
      white: name('w'),
      black: name('b'),
      opening: opts.opening.name,
      result,
      termination,
      reason,
      san: sanMoves,
      plies: sanMoves.length,
      faults,
      claims,
      complaints,
      moveTimes,
      clocks: { w: clocks.w.remainingMs, b: clocks.b.remainingMs },
      durationMs: Date.now() - gameStart,
      logPath: opts.logPath,
    });
  }
}

module.exports = {
  playGame,
  parseMoveLine,
  parseClaimLine,
  applyMoveText,
  claimHolds,
  ruleResult,
  minorPiecesOnly,
};
