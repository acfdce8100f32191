#!/usr/bin/env node
// Serves the built site (build/web) on 127.0.0.1 only, with the gzipped copies the build
// made when the browser takes gzip, for playing on this machine and for the page's test.
//   node scripts/web-serve.js [--root DIR] [--port N] [--stop-after SECONDS]
// Prints the page's address. Used as a module: start({root, port}) -> Promise<{url, close}>.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.json': 'application/json',
};

function handler(root) {
  return (req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    // Only files under the site's folder: ".." and the like stay outside.
    const file = path.resolve(root, '.' + path.posix.normalize('/' + rel));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      let body = file;
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && fs.existsSync(file + '.gz')) {
        body = file + '.gz';
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      }
      headers['Content-Length'] = fs.statSync(body).size;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(body).pipe(res);
    });
  };
}

function start({ root, port = 0 } = {}) {
  root = path.resolve(root);
  return new Promise((resolve, reject) => {
    const server = http.createServer(handler(root));
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      resolve({ url, close: () => new Promise((done) => server.close(() => done())), server });
    });
  });
}

module.exports = { start };

if (require.main === module) {
  const args = process.argv.slice(2);
  const opt = (name, fallback) => {
    const i = args.indexOf(name);
    return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
  };
  const root = opt('--root', path.join(__dirname, '..', 'build', 'web'));
  const port = Number(opt('--port', '8080'));
  const stopAfter = Number(opt('--stop-after', '0'));
  if (!fs.existsSync(path.join(root, 'index.html'))) {
    console.error(`web-serve: no site in ${root} (build it with: bash scripts/web.sh build)`);
    process.exit(1);
  }
  start({ root, port }).then(({ url, server }) => {
    console.log(`Snackyard is served at ${url} (Ctrl+C stops it)`);
    if (stopAfter > 0) setTimeout(() => { server.close(); process.exit(0); }, stopAfter * 1000).unref();
  }, (err) => {
    console.error(`web-serve: cannot serve on 127.0.0.1:${port}: ${err.message}`);
    process.exit(1);
  });
}
