'use strict';
// The per-game transcript: every line sent to or read from either engine, with the time since
// the game's start. ">" is sent to the engine, "<" is its standard output, "!" its standard
// error, "#" a note of the referee. The last lines are also kept in memory, so that a fault
// record can carry the traffic that led up to it.

const fs = require('node:fs');

class GameLog {
  constructor(path, keepLines = 40) {
    this.path = path;
    this.start = process.hrtime.bigint();
    this.recent = [];
    this.keepLines = keepLines;
    this.stream = path ? fs.createWriteStream(path) : null;
  }

  stamp() {
    const ms = Number(process.hrtime.bigint() - this.start) / 1e6;
    return (ms / 1000).toFixed(3).padStart(8);
  }

  write(text) {
    const entry = `${this.stamp()} ${text}`;
    this.recent.push(entry);
    if (this.recent.length > this.keepLines) this.recent.shift();
    // Output can still trickle in after an engine's exit was reported; it stays in memory only.
    if (this.stream && !this.closed) this.stream.write(entry + '\n');
  }

  line(tag, dir, text) {
    this.write(`${tag}${dir} ${text}`);
  }

  note(text) {
    this.write(`#  ${text}`);
  }

  context() {
    return this.recent.slice();
  }

  close() {
    if (!this.stream || this.closed) return Promise.resolve();
    this.closed = true;
    return new Promise((resolve) => this.stream.end(resolve));
  }
}

module.exports = { GameLog };
