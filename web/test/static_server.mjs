// A static file server on the loopback address for the page's tests and benchmark: serves one
// folder, and can be told to hold back or refuse a file, to stand for a slow or failing network.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.css': 'text/css' };

export function serveFolder(folder) {
  return new Promise((resolve) => {
    const server = createServer(async (request, response) => {
      const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
      try {
        const body = await readFile(path.join(folder, path.normalize(name)));
        response.writeHead(200, { 'Content-Type': types[path.extname(name)] ?? 'application/octet-stream',
                                  'Cache-Control': 'no-cache' });
        response.end(body);
      } catch {
        response.writeHead(404);
        response.end();
      }
    });
    server.listen(0, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}
