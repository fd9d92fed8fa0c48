// make web's server (web/Serve.mjs): the page at an address of any length
// a browser sends, on the port asked for, and nothing outside its folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { kTimeout, openAt, useSite, valueOf } from '../pageSupport.mjs';

useSite();

const kServer = fileURLToPath(new URL('../../../web/Serve.mjs', import.meta.url));

// The server on the folder and port, once it says where it listens.
async function startServer(folder, port) {
  const server = spawn('node', [kServer, folder, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  let said = '';
  const origin = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the server said nothing of use: ${said}`)), kTimeout);
    const hear = (chunk) => {
      said += chunk;
      const m = said.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) {
        clearTimeout(timer);
        resolve(`http://127.0.0.1:${m[1]}`);
      }
    };
    server.stdout.on('data', hear);
    server.stderr.on('data', hear);
    server.on('exit', () => reject(new Error(`the server ended: ${said}`)));
  });
  return { origin, stop: () => server.kill() };
}

// The answer to a GET of the path exactly as written (node sends it as it
// is, where a browser would take the dots out first).
const get = (origin, path) => new Promise((resolve, reject) => {
  const { hostname, port } = new URL(origin);
  request({ hostname, port, path, method: 'GET' }, (response) => {
    const chunks = [];
    response.on('data', (c) => chunks.push(c));
    response.on('end', () => resolve({ status: response.statusCode, body: Buffer.concat(chunks).toString('utf8'),
                                       type: response.headers['content-type'] }));
  }).on('error', reject).end();
});

test('the page opens at an address of a megabyte and a half, which it applies', async () => {
  const server = await startServer(process.env.ORVANEL_SITE, 0);
  try {
    // Every pair but the last a bad one, named in the notes; the last one takes.
    const query = `?paused=on&${'nosuch=1&'.repeat(170000)}lights=3`;
    assert.ok(query.length > 1.5e6);
    const { page } = await openAt(`${server.origin}/index.html${query}`);
    assert.equal(await valueOf(page, 'lights'), '3');
    await page.close();
    const answer = await get(server.origin, `/index.html${query}`);
    assert.equal(answer.status, 200);
    assert.match(answer.type, /^text\/html/);
    // The program's own files, each as what it is.
    const types = {};
    for (const file of ['orvanel.wasm', 'orvanel.js', 'page.js']) types[file] = (await get(server.origin, `/${file}`)).type;
    assert.deepEqual(types, { 'orvanel.wasm': 'application/wasm', 'orvanel.js': 'text/javascript; charset=utf-8',
                              'page.js': 'text/javascript; charset=utf-8' });
  } finally {
    server.stop();
  }
});

test('the server serves only its folder\'s files, however a path is written', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'orvanel-serve-'));
  try {
    const site = join(dir, 'site');
    mkdirSync(join(site, 'sub'), { recursive: true });
    writeFileSync(join(site, 'index.html'), 'the site\n');
    writeFileSync(join(site, 'sub', 'index.html'), 'the sub folder\n');
    writeFileSync(join(dir, 'secret.txt'), 'outside\n');
    copyFileSync(join(dir, 'secret.txt'), join(dir, 'site-secret.txt'));
    symlinkSync(join(dir, 'secret.txt'), join(site, 'linked.txt'));
    const server = await startServer(site, 0);
    try {
      // [the path as sent, the status, the body for a 200]
      const cases = [
        ['/', 200, 'the site\n'],
        ['/index.html?a=1', 200, 'the site\n'],
        ['/sub/', 200, 'the sub folder\n'],
        ['/sub/../index.html', 404],
        ['/../secret.txt', 404],
        ['/sub/../../secret.txt', 404],
        ['/%2e%2e/secret.txt', 404],
        ['/%2E%2E%2Fsecret.txt', 404],
        ['/..%2fsecret.txt', 404],
        ['/sub%2f..%2f..%2fsecret.txt', 404],
        ['/%252e%252e/secret.txt', 404],
        ['/..%5csecret.txt', 404],
        ['/../site-secret.txt', 404],
        ['/linked.txt', 404],
        ['/index.html%00', 404],
        ['/%zz', 404],
        ['/nothing.html', 404],
        ['/sub', 404],
      ];
      for (const [path, status, body] of cases) {
        const answer = await get(server.origin, path);
        assert.equal(answer.status, status, path);
        if (body !== undefined) assert.equal(answer.body, body, path);
        assert.doesNotMatch(answer.body, /outside/, path);
      }
    } finally {
      server.stop();
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('the server listens on the port it is given', async () => {
  // A port free a moment ago.
  const port = await new Promise((resolve) => {
    const probe = createServer().listen(0, '127.0.0.1', () => {
      const { port: free } = probe.address();
      probe.close(() => resolve(free));
    });
  });
  const server = await startServer(process.env.ORVANEL_SITE, port);
  try {
    assert.equal(server.origin, `http://127.0.0.1:${port}`);
    assert.equal((await get(server.origin, '/index.html')).status, 200);
  } finally {
    server.stop();
  }
});
