// A static host on 127.0.0.1 for the built page, gzip-compressing as a static host does, and
// where to find Debian's Chromium and how to start it here.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { join, normalize, extname, delimiter } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png' };

// Serves `dir` on 127.0.0.1:port (0: any free port). `sent` adds up the bytes on the wire.
export function serve(dir, port, sent = { bytes: 0 }) {
  const cache = new Map();
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(dir, path.endsWith('/') ? path + 'index.html' : path);
    try {
      if (!cache.has(file)) cache.set(file, gzipSync(await readFile(file), { level: 6 }));
      const body = cache.get(file);
      res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream', 'Content-Encoding': 'gzip',
        'Content-Length': body.length, 'Cache-Control': 'no-cache' });
      res.end(body);
      sent.bytes += body.length;
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

// Chromium from $CHROMIUM or on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no chromium on PATH (scripts/web installs Debian\'s)');
}

// This machine's network is closed: nothing of Chromium's own may reach out.
export function chromiumArgs() {
  return ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
}
