#!/usr/bin/env node
// Serves the built page's folder on 127.0.0.1, as any static host would:
//   node scripts/serve.mjs [--dir DIR] [--port N] [--quiet]
// Only files inside DIR are served; responses are gzip-compressed for a
// client that accepts it. Port 0 takes a free port; the address is printed.
import { createReadStream, promises as fs } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createGzip, constants } from 'node:zlib';

const MediaTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};

export async function serveSite(dir, port = 0) {
  const root = resolve(dir);
  await fs.access(join(root, 'index.html'));
  const server = createServer(async (request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      let path = decodeURIComponent(new URL(request.url ?? '/', 'http://127.0.0.1').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = resolve(root, `.${path}`);
      if (file !== root && !file.startsWith(root + sep)) {
        response.writeHead(403).end();
        return;
      }
      const stat = await fs.stat(file).catch(() => null);
      if (!stat || !stat.isFile()) {
        response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('Not found\n');
        return;
      }
      const hashed = path.startsWith('/assets/');
      const headers = {
        'Content-Type': MediaTypes[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': hashed ? 'public, max-age=31536000, immutable' : 'no-cache',
        'X-Content-Type-Options': 'nosniff',
        Vary: 'Accept-Encoding',
      };
      const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '') && extname(file) !== '.png';
      if (gzip) headers['Content-Encoding'] = 'gzip';
      else headers['Content-Length'] = stat.size;
      response.writeHead(200, headers);
      if (request.method === 'HEAD') {
        response.end();
        return;
      }
      const body = createReadStream(file);
      (gzip ? body.pipe(createGzip({ level: constants.Z_BEST_COMPRESSION })) : body).pipe(response);
    } catch {
      if (!response.headersSent) response.writeHead(400);
      response.end();
    }
  });
  await new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', done);
  });
  const address = server.address();
  return { server, url: `http://127.0.0.1:${address.port}/` };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
  };
  const dir = option('--dir', resolve(fileURLToPath(new URL('.', import.meta.url)), '../../build-web/site'));
  const port = Number(option('--port', '8080'));
  try {
    const { server, url } = await serveSite(dir, port);
    console.log(`Grifograf is served on ${url} (from ${resolve(dir)}); Ctrl+C stops it.`);
    const stop = () => server.close(() => process.exit(0));
    process.on('SIGINT', stop);
    process.on('SIGTERM', stop);
  } catch (error) {
    console.error(`serve: ${error.code === 'ENOENT' ? `no built page in ${dir} (run make web)` : error.message}`);
    process.exit(1);
  }
}
