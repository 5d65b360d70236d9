'use strict';
// Runs one game in a worker thread, so that the chess.js work and logging of other games do
// not delay the moment at which this game's engine output is read (which is when the referee
// stops the clock).

const { parentPort, workerData } = require('node:worker_threads');
const { playGame } = require('./game');

playGame(workerData).then(
  (record) => parentPort.postMessage({ record }),
  (err) => parentPort.postMessage({ error: String((err && err.stack) || err) }),
);
