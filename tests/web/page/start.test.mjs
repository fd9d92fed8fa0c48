// The page's start: the report and the key guide, the first picture (drawn
// as the program starts), the loading state before it, the files fetched
// and when, the program the start leaves waiting, and a browser without
// WebGL 2.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { assertNothingOffered, assertMatches, browser, desktop, kDesktop, kTimeout, lit, open, origin, shot, useSite } from '../pageSupport.mjs';

useSite();

test('the page loads without a console error, with the report and the key guide', async () => {
  const { page, messages } = await open();
  const errors = messages.filter((m) => m.type === 'error');
  assert.deepEqual(errors, []);
  const log = messages.filter((m) => m.type === 'log').map((m) => m.text);
  assert.match(log[0], /^Renderer: /);
  assert.ok(log.includes('Supported GLSL version is OpenGL ES GLSL ES 3.00 (WebGL GLSL ES 3.00 (OpenGL ES GLSL ES 3.0 Chromium)).') ||
            log.some((l) => l.startsWith('Supported GLSL version is ')));
  assert.ok(log.includes('------------------------------'));
  assert.ok(log.includes("Press ESCAPE or 'X' or 'x' to exit."));
  assert.ok(log.includes("Press 'R' key (Run) to pause and restart the animation of the light."));
  const report = await page.$eval('#report', (e) => e.textContent);
  assert.ok(report.includes("Press 'W' key (Wireframe) to toggle wireframe mode."));
  await page.close();
});

test('the first picture, paused, matches the desktop picture', async () => {
  const { page } = await open('?paused=on');
  assertMatches(await shot(page), desktop(['--set', 'paused=on']), 'paused at angle 0');
  await page.close();
});

test('without WebGL 2 the status line says that the browser lacks it', async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === 'webgl2' ? null : real.call(this, type, ...rest);
    };
  });
  await page.setViewport(kDesktop);
  await page.goto(`${origin}/index.html`);
  await page.waitForFunction(() => /no WebGL 2/.test(document.getElementById('status').textContent), { timeout: kTimeout });
  // Nothing offers what cannot work.
  assert.deepEqual(await page.$$eval('#keys button', (list) => list.filter((b) => !b.disabled).length), 0);
  await assertNothingOffered(page);
  await page.close();
});

// What the page shows while it loads, and what it makes when: the program
// held back by its wasm, answered only once the loading state was seen.
describe('the first picture first', () => {
  test('the page says that it loads until the first frame, and makes the panel and the editor after it', async () => {
    const page = await browser.newPage();
    await page.setViewport(kDesktop);
    // Each change of [loading, the panel made, the editor made], in order.
    await page.evaluateOnNewDocument(() => {
      window.seen = [];
      new MutationObserver(() => {
        if (!document.body) return;
        const now = JSON.stringify([document.body.classList.contains('loading'),
                                    document.querySelector('#panel .lil-root') !== null,
                                    document.querySelector('#editor .cm-editor') !== null]);
        if (window.seen.at(-1) !== now) window.seen.push(now);
      }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['class'] });
    });
    await page.setRequestInterception(true);
    let release, asked;
    const released = new Promise((resolve) => { release = resolve; });
    const wasmAsked = new Promise((resolve) => { asked = resolve; });
    page.on('request', (request) => {
      if (new URL(request.url()).pathname !== '/orvanel.wasm') return request.continue();
      asked();
      return released.then(() => request.continue());
    });
    await page.goto(`${origin}/index.html?paused=on`, { waitUntil: 'domcontentloaded' });
    await wasmAsked;
    const state = () => page.evaluate(() => ({
      loading: document.body.classList.contains('loading'),
      busy: canvas.getAttribute('aria-busy'),
      status: document.getElementById('status').textContent,
      buttons: (([all, enabled]) => (enabled === 0 ? 'none' : enabled === all ? 'all' : 'some'))(
        [...document.querySelectorAll('#keys button')].reduce(([all, on], b) => [all + 1, on + !b.disabled], [0, 0])),
    }));
    assert.deepEqual(await state(), { loading: true, busy: 'true', status: 'Loading the program…', buttons: 'none' });
    release();
    await page.waitForFunction('window.orvanelReady === true', { timeout: kTimeout });
    const ready = await state();
    assert.deepEqual(ready, { loading: false, busy: null, status: ready.status, buttons: 'all' });
    assert.match(ready.status, /^Click the picture/);
    assert.ok(lit(await shot(page)) > 0, 'the picture is drawn');
    // The loading state ends with the first frame, before the panel and the
    // editor are made (in one task).
    assert.deepEqual((await page.evaluate(() => window.seen)).map((s) => JSON.parse(s)),
                     [[true, false, false], [false, false, false], [false, true, true]]);
    await page.close();
  });
});

// The first frame is drawn in the task that builds the scene, not at the
// browser's next animation frame; and the panel's and the editor's script
// runs only after it: the served page imports it as a module of its own,
// the single file holds it as an inert text that it runs then, fetching
// nothing.
describe('the first frame at once', () => {
  // Notes, at the program's first frame, whether the task in which it
  // started is still running (a microtask queued then has not yet run) and
  // whether the tools' script has run.
  const noteTheFirstFrame = `(() => {
    let module;
    Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set(value) {
      if (value && value.orvanelStarted && !value.notesTheFirstFrame) {
        value.notesTheFirstFrame = true;
        const [started, firstFrame] = [value.orvanelStarted, value.orvanelFirstFrame];
        value.orvanelStarted = function () {
          window.startTaskRuns = true;
          queueMicrotask(() => { window.startTaskRuns = false; });
          started.call(this);
        };
        value.orvanelFirstFrame = function () {
          window.atTheFirstFrame ??= { inTheStartTask: window.startTaskRuns,
                                       toolsRan: window.orvanelPageTools !== undefined };
          firstFrame.call(this);
        };
      }
      module = value;
    } });
  })()`;

  for (const [name, toolsHeld, fetched] of [
    ['index.html', false, ['/PageTools.js', '/index.html', '/orvanel.data', '/orvanel.js', '/orvanel.wasm', '/page.js']],
    ['orvanel.html', true, ['/orvanel.html']],
  ]) {
    test(`${name} draws its first frame as it starts, and runs the tools after it`, async () => {
      const requests = [];
      const page = await browser.newPage();
      await page.setViewport(kDesktop);
      await page.evaluateOnNewDocument(noteTheFirstFrame);
      page.on('request', (request) => {
        const url = new URL(request.url());
        if (url.origin === origin) requests.push(url.pathname);
      });
      await page.goto(`${origin}/${name}?paused=on`);
      await page.waitForFunction('window.orvanelReady === true', { timeout: kTimeout });
      assert.deepEqual(await page.evaluate(() => window.atTheFirstFrame), { inTheStartTask: true, toolsRan: false });
      assert.equal(await page.evaluate(() => window.orvanelPageTools !== undefined), toolsHeld);
      assert.ok(await page.$('#panel .lil-root'), 'the panel is made');
      assert.deepEqual([...new Set(requests)].sort(), fetched);
      await page.close();
    });
  }
});

// The single file's wasm, held in its text, is compiled from there at once:
// the page asks fetch() for nothing (a data: address of it would wait behind
// the parser's reading of the rest of the page).
test('orvanel.html starts its program without a fetch', async () => {
  const page = await browser.newPage();
  await page.setViewport(kDesktop);
  await page.evaluateOnNewDocument(() => {
    window.fetched = [];
    const real = window.fetch;
    window.fetch = function (address, ...rest) {
      window.fetched.push(String(address).slice(0, 40));
      return real.call(this, address, ...rest);
    };
  });
  await page.goto(`${origin}/orvanel.html?paused=on`);
  await page.waitForFunction('window.orvanelReady === true', { timeout: kTimeout });
  assert.deepEqual(await page.evaluate(() => window.fetched), []);
  assert.ok(lit(await shot(page)) > 0, 'the picture is drawn');
  await page.close();
});

// What the served page fetches, and when: each file once, the program's
// wasm and shader file at once beside the scripts (the page's preload
// hints, which orvanel.js's own requests then use), and the panel's and the
// editor's script only after the first frame.
describe('the page\'s files', () => {
  test('each is fetched once, the program\'s from the start, and the tools after the first frame', async () => {
    const page = await browser.newPage();
    await page.setViewport(kDesktop);
    const messages = [];
    page.on('console', (m) => messages.push({ type: m.type(), text: m.text() }));
    const requests = [];
    page.on('request', (request) => {
      const url = new URL(request.url());
      // The panel's font comes in a data: address of its own.
      if (url.origin === origin) requests.push({ path: url.pathname, initiator: request.initiator()?.type });
    });
    await page.goto(`${origin}/index.html?paused=on`);
    await page.waitForFunction('window.orvanelReady === true', { timeout: kTimeout });
    const paths = requests.map((r) => r.path).sort();
    assert.deepEqual(paths, ['/PageTools.js', '/index.html', '/orvanel.data', '/orvanel.js', '/orvanel.wasm', '/page.js']);
    for (const path of ['/orvanel.wasm', '/orvanel.data']) {
      assert.equal(requests.find((r) => r.path === path).initiator, 'parser', `${path} comes from a hint in the page`);
    }
    const toolsAsked = await page.evaluate(() => performance.getEntriesByType('resource')
      .find((e) => new URL(e.name).pathname === '/PageTools.js').startTime - window.orvanelFirstFrameAt);
    assert.ok(toolsAsked > 0, `PageTools.js was asked for ${-toolsAsked} ms before the first frame`);
    assert.deepEqual(messages.filter((m) => m.type === 'error' || /preload/i.test(m.text)), []);
    await page.close();
  });
});

// The program the first frame does not draw is built in the frame after
// it; a switch to it in between (a key at the first frame) builds it then.
describe('the program the start leaves waiting', () => {
  // Presses the key from the page's first-frame hook, before the second
  // frame: page.js makes Module, and orvanel.js declares it again.
  const pressAtTheFirstFrame = (key) => `(() => {
    let module;
    Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set(value) {
      if (value && value.orvanelFirstFrame && !value.pressesAtTheFirstFrame) {
        value.pressesAtTheFirstFrame = true;
        const firstFrame = value.orvanelFirstFrame;
        value.orvanelFirstFrame = function () {
          firstFrame.call(this);
          window.pressedAtTheFirstFrame ??= window.orvanelCall('orvanel_press_key', '${key}');
        };
      }
      module = value;
    } });
  })()`;

  for (const [query, args, what] of [
    ['?paused=on', ['--set', 'paused=on', '--keys', '1:P'], 'Phong, left waiting by a Gouraud start'],
    // The link's Phong is built as the address applies, before the first frame.
    ['?paused=on&shading=phong', ['--set', 'paused=on'], 'Gouraud, after a link\'s Phong'],
  ]) {
    test(`P at the first frame draws with ${what}, as the desktop does`, async () => {
      const { page, messages } = await open(query, pressAtTheFirstFrame('P'));
      assert.equal(await page.evaluate(() => window.pressedAtTheFirstFrame), '');
      assertMatches(await shot(page), desktop(args), what);
      assert.deepEqual(messages.filter((m) => m.type === 'error' || /ERROR/.test(m.text)), []);
      await page.close();
    });
  }
});
