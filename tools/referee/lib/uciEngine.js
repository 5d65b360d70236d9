'use strict';
// A UCI engine: "uci" and its option list up to "uciok", the options the match asks for, and
// "isready"/"readyok" to wait until the engine has carried out what it was sent. Moves and
// searches are the game's business (lib/game.js).

const { EngineProcess } = require('./engine');

// "option name Skill Level type spin default 20 min 0 max 20": the name runs up to " type ".
function parseOptionLine(line) {
  const m =
    /^option\s+name\s+(.+?)\s+type\s+(\S+)(?:\s+default(?:\s+(.*?))?)?(?=\s+(?:min|max|var)\s|$)/.exec(
      line.trim(),
    );
  return m ? { name: m[1], type: m[2], default: m[3] ?? '' } : null;
}

class UciEngine extends EngineProcess {
  // spec.options: [[name, value], ...] sent with setoption after uciok.
  constructor(spec, tag, log) {
    super(spec, tag, log);
    this.proto = 'uci';
    this.declared = new Map();
    this.uciokWaiter = null;
    this.sawUciok = false;
    this.readyWaiters = [];
  }

  handshakeSummary() {
    const set = (this.spec.options || []).map(([n, v]) => `${n}=${v}`);
    return `id name ${this.myname ?? '(none)'}; ${this.declared.size} options${set.length ? `, set ${set.join(', ')}` : ''}`;
  }

  onLine(line, now) {
    const trimmed = line.trim();
    if (!this.sawUciok) {
      const id = /^id\s+name\s+(.+)$/.exec(trimmed);
      if (id) {
        this.myname = id[1].trim();
        return;
      }
      const option = parseOptionLine(trimmed);
      if (option) {
        this.declared.set(option.name.toLowerCase(), option);
        return;
      }
      if (trimmed === 'uciok') {
        this.sawUciok = true;
        if (this.uciokWaiter) this.uciokWaiter();
        return;
      }
    }
    if (trimmed === 'readyok') {
      const waiter = this.readyWaiters.shift();
      if (waiter) waiter();
      return;
    }
    super.onLine(line, now);
  }

  // "uci" up to "uciok" (ten seconds), the options, then "isready" up to "readyok". Resolves
  // "uciok", "no-uciok" or "exited". With ponder, an engine that declares the Ponder option is
  // told it may ponder (and otherwise that it may not), unless the match sets Ponder itself.
  async handshake({ ponder = false } = {}) {
    this.send('uci');
    const how = await new Promise((resolve) => {
      const finish = (result) => {
        clearTimeout(timer);
        this.uciokWaiter = null;
        this.exitHandler = null;
        resolve(result);
      };
      const timer = setTimeout(() => finish('no-uciok'), 10000);
      this.exitHandler = () => finish('exited');
      this.uciokWaiter = () => finish('uciok');
    });
    if (how === 'exited') return how;
    const options = [...(this.spec.options || [])];
    const setsPonder = options.some(([n]) => n.toLowerCase() === 'ponder');
    if (this.declared.has('ponder') && !setsPonder) options.push(['Ponder', ponder ? 'true' : 'false']);
    for (const [name, value] of options) {
      if (!this.declared.has(name.toLowerCase()))
        this.log.note(`${this.tag} does not declare the option "${name}"`);
      this.send(`setoption name ${name} value ${value}`);
    }
    const ready = await this.sync();
    if (this.exited) return 'exited';
    return ready ? how : `${how}, no readyok`;
  }

  // "isready" up to "readyok"; false on timeout or exit.
  sync(timeoutMs = 10000) {
    if (this.exited) return Promise.resolve(false);
    return new Promise((resolve) => {
      const waiter = () => {
        clearTimeout(timer);
        resolve(true);
      };
      const timer = setTimeout(() => {
        this.readyWaiters = this.readyWaiters.filter((w) => w !== waiter);
        resolve(false);
      }, timeoutMs);
      this.readyWaiters.push(waiter);
      this.exitPromise.then(() => resolve(false));
      this.send('isready');
    });
  }
}

module.exports = { UciEngine, parseOptionLine };
