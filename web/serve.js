// Serves the built page on this machine only, with the two headers that make
// it cross-origin isolated (shared memory for the engine's threads):
//   node web/serve.js [--dir build-web/site] [--port 8025] [--no-isolation]
// Without isolation the page runs the one-thread engine.
'use strict';

const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Starts serving root; resolves with the server once it listens (port 0:
// any free port, server.address().port).
function startServer({ root, port = 0, isolated = true }) {
  root = path.resolve(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://localhost');
    let file = path.join(root, decodeURIComponent(url.pathname));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    if (url.pathname.endsWith('/')) file = path.join(file, 'index.html');
    fs.readFile(file, (error, body) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      };
      if (isolated) {
        headers['Cross-Origin-Opener-Policy'] = 'same-origin';
        headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
      }
      response.writeHead(200, headers).end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { startServer };

if (require.main === module) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
  };
  const root = option('--dir', path.join(__dirname, '..', 'build-web', 'site'));
  const isolated = !args.includes('--no-isolation');
  startServer({ root, port: Number(option('--port', 8025)), isolated }).then((server) => {
    console.log(
      `serving ${path.resolve(root)} at http://127.0.0.1:${server.address().port}/` +
        (isolated ? ' (cross-origin isolated)' : ' (not isolated: the engine runs in one thread)'),
    );
  });
}
