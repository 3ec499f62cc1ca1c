// A static file server on the loopback address for the page's tests and benchmark: serves one
// folder, and can be told to hold back the rest of the page from a mark on, to stand for a slow
// network: serveFolder(folder, { holdBack: { before: MARK, ms } }).
// As plain servers do (python3 -m http.server among them), it can send Last-Modified and no
// Cache-Control: serveFolder(folder, { plain: { modified: DATE } }); `server.folder` may be
// changed to deploy another build in place, and a file that is not there is a 404.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.css': 'text/css' };

export function serveFolder(folder, { holdBack = null, plain = null } = {}) {
  return new Promise((resolve) => {
    const server = createServer(async (request, response) => {
      const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
      try {
        const body = await readFile(path.join(server.folder, path.normalize(name)));
        const headers = { 'Content-Type': types[path.extname(name)] ?? 'application/octet-stream' };
        if (plain) headers['Last-Modified'] = plain.modified.toUTCString();
        else headers['Cache-Control'] = 'no-cache';
        response.writeHead(200, headers);
        const at = holdBack && name === 'index.html' ? body.indexOf(holdBack.before) : -1;
        if (at < 0) return response.end(body);
        response.write(body.subarray(0, at));
        setTimeout(() => response.end(body.subarray(at)), holdBack.ms);
      } catch {
        response.writeHead(404, { 'Content-Type': 'text/plain' });
        response.end('Not found');
      }
    });
    server.folder = folder;
    server.listen(0, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}
