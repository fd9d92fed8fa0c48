// make web's server: the built page's folder on this machine only
// (127.0.0.1), for a browser to open. It takes an address as long as a
// browser sends (a link with a shader is megabytes long, where a server's
// usual limit for a request's head is 8 to 64 kB), and serves only the
// files in the folder: a path that leaves it, however it is written (..,
// %2e%2e, %2f, a link to elsewhere), is not found.
//
//   node web/Serve.mjs FOLDER [PORT]    PORT 8000 if not given, 0 for any free one
//
// It prints the address it serves at once it listens, and a line for each
// request it could not answer with a file.
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';

// What a browser is told each file is: a wasm served as anything else is
// compiled only after it is whole, not as it arrives.
const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.glsl': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};
// Chromium sends an address of up to 2 MiB; the head around it is small.
const kLongestHead = 4 * 1024 * 1024;

const [folderArgument, portArgument = '8000'] = process.argv.slice(2);
if (!folderArgument || !/^\d+$/.test(portArgument) || Number(portArgument) > 65535) {
  console.error('usage: node web/Serve.mjs FOLDER [PORT]  (PORT a number from 0 to 65535; 0 for any free one)');
  process.exit(2);
}

// The file that a request's path names inside the folder, or null: the path
// decoded once, as the browser encoded it; no NUL, no segment "..", and,
// with every link followed, still inside the folder.
async function fileFor(root, pathname) {
  let path;
  try {
    path = decodeURIComponent(pathname);
  } catch (e) {
    return null;  // a % not followed by two hexadecimal digits
  }
  if (!path.startsWith('/') || path.includes('\0') || path.includes('\\') ||
      path.split('/').some((segment) => segment === '..')) {
    return null;
  }
  if (path.endsWith('/')) path += 'index.html';
  try {
    const real = await realpath(join(root, path));
    if (!real.startsWith(root + sep)) return null;
    const info = await stat(real);
    return info.isFile() ? { path: real, info } : null;
  } catch (e) {
    return null;  // no such file
  }
}

async function answer(root, request, response) {
  const say = (code, text) => {
    console.log(`${code} ${request.method} ${request.url.length > 200 ? request.url.slice(0, 200) + '…' : request.url}`);
    response.writeHead(code, { 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(text) });
    response.end(request.method === 'HEAD' ? undefined : text);
  };
  if (request.method !== 'GET' && request.method !== 'HEAD') return say(405, 'Only GET and HEAD.\n');
  const query = request.url.indexOf('?');
  const file = await fileFor(root, query < 0 ? request.url : request.url.slice(0, query));
  if (!file) return say(404, 'Not found.\n');
  const modified = new Date(Math.floor(file.info.mtimeMs / 1000) * 1000);
  const since = Date.parse(request.headers['if-modified-since'] ?? '');
  if (!Number.isNaN(since) && modified.getTime() <= since) {
    response.writeHead(304, { 'Last-Modified': modified.toUTCString() });
    return response.end();
  }
  response.writeHead(200, {
    'Content-Type': kTypes[extname(file.path)] ?? 'application/octet-stream',
    'Content-Length': file.info.size,
    'Last-Modified': modified.toUTCString(),
  });
  if (request.method === 'HEAD') return response.end();
  createReadStream(file.path).on('error', () => response.destroy()).pipe(response);
}

const root = await realpath(resolve(folderArgument)).catch(() => null);
if (!root) {
  console.error(`Serve.mjs: no folder ${folderArgument}; build the page first (make web-build)`);
  process.exit(1);
}
const server = createServer({ maxHeaderSize: kLongestHead }, (request, response) => {
  answer(root, request, response).catch(() => response.destroy());
});
server.on('error', (e) => {
  console.error(`Serve.mjs: cannot serve on 127.0.0.1:${portArgument}: ${e.message}`);
  process.exit(1);
});
server.listen(Number(portArgument), '127.0.0.1', () => {
  console.log(`Orvanel's page: http://127.0.0.1:${server.address().port}/  (Ctrl+C stops the server)`);
});
