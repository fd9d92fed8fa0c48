// What the page's tests share (each file of tests/web/page/ one feature of
// the page): the site served on 127.0.0.1 from build-web/ and the system's
// Chromium, headless, driven by puppeteer-core over the DevTools protocol,
// started once for each file; pages opened and read as a hand does; and the
// desktop build's snapshot tool drawing the pictures a page must match.
//
// SwiftShader and llvmpipe rasterise alike but for the coverage of pixels
// that a triangle's edge crosses, and for rounding: measured on the paused
// scene, 99.9 % of the channel values were equal, 1 464 of 1 440 000 off by
// one (the last bit of a float turned to 8 bits), and 30 off by more, all
// on the spheres' outlines. So two pictures match when no channel is off by
// more than 2 except at most kEdgePixels pixels: 16 times the outline pixels
// seen, and still under a tenth of the smallest light sphere's area.

import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { decodePng } from './png.mjs';
import { launchBrowser, serve } from './site.mjs';

export const kEdgePixels = 480;
export const kTimeout = 30000;
let server;
export let origin, browser;

// The site and the browser, from before a file's first test to after its
// last.
export function useSite() {
  before(async () => {
    server = await serve(process.env.ORVANEL_SITE);
    origin = server.origin;
    browser = await launchBrowser(process.env.ORVANEL_WEB_MODULES);
  });

  after(async () => {
    if (browser) await browser.close();
    if (server) server.stop();
  });
}

// A desktop's window, wide enough for the picture and the panel side by side.
export const kDesktop = { width: 1400, height: 900 };

// The page at the query, once the program runs, with everything its console
// said; before anything of it runs, the optional script; in a window of the
// viewport's size.
export async function open(query = '', script = null, viewport = kDesktop) {
  return openAt(`${origin}/index.html${query}`, script, viewport);
}

// The same for a page at any address (a file's, say).
export async function openAt(address, script = null, viewport = kDesktop) {
  const page = await browser.newPage();
  if (script) await page.evaluateOnNewDocument(script);
  await page.setViewport(viewport);
  const messages = [];
  page.on('console', (m) => messages.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => messages.push({ type: 'error', text: String(e) }));
  await page.goto(address);
  await page.waitForFunction('window.orvanelReady === true', { timeout: kTimeout });
  return { page, messages };
}

export async function shot(page) {
  return decodePng(Buffer.from(await (await page.$('#canvas')).screenshot()));
}

// Screenshots until the picture satisfies the condition.
export async function shotWhen(page, condition, what) {
  const deadline = Date.now() + kTimeout;
  for (;;) {
    const image = await shot(page);
    if (condition(image)) return image;
    if (Date.now() > deadline) assert.fail(`the picture never ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// How many pixels are lit at all.
export function lit(image) {
  let n = 0;
  for (let k = 0; k < image.rgb.length; k += 3) n += image.rgb[k] + image.rgb[k + 1] + image.rgb[k + 2] > 60 ? 1 : 0;
  return n;
}

// The desktop program's picture of a state, by its snapshot tool, which
// reads the shader file beside it, and what the tool printed.
export function snapshot(args) {
  const dir = mkdtempSync(join(tmpdir(), 'orvanel-web-'));
  try {
    const printed = execFileSync(process.env.ORVANEL_SNAPSHOT, [...args, '--frames', '3', '--out', join(dir, 'd.png')],
                                 { cwd: dirname(process.env.ORVANEL_SNAPSHOT), encoding: 'utf8',
                                   stdio: ['ignore', 'pipe', 'pipe'] });
    return { picture: decodePng(readFileSync(join(dir, 'd.png'))), printed };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
export const desktop = (args) => snapshot(args).picture;

// The pixels whose channels differ by more than 2.
export function differing(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  let n = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (Math.abs(a.rgb[i] - b.rgb[i]) > 2 || Math.abs(a.rgb[i + 1] - b.rgb[i + 1]) > 2 ||
        Math.abs(a.rgb[i + 2] - b.rgb[i + 2]) > 2) n++;
  }
  return n;
}
export const matches = (a, b) => differing(a, b) <= kEdgePixels;
export const same = (a, b) => differing(a, b) === 0;

export function assertMatches(page, reference, what) {
  const n = differing(page, reference);
  assert.ok(n <= kEdgePixels, `${what}: ${n} pixels differ from the desktop picture (at most ${kEdgePixels})`);
}

// The folders that hold a setting's control, opened as a hand opens them:
// the outermost first, and each once the one around it has grown open (one
// opened inside a closed folder measures its height as 0 and never ends its
// transition).
export async function reveal(page, setting) {
  const input = `[data-setting="${setting}"] input`;
  for (;;) {
    const opening = await page.$eval(input, (e) => {
      let outermost = null;
      for (let folder = e.closest('.lil-gui'); folder; folder = folder.parentElement.closest('.lil-gui')) {
        if (folder.classList.contains('lil-closed')) outermost = folder;
      }
      if (!outermost) return false;
      outermost.querySelector(':scope > .lil-title').click();
      // A folder starts its opening in the next animation frame.
      return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))));
    });
    if (!opening) break;
    await page.waitForFunction((selector) => !document.querySelector(selector).closest('.lil-transition'),
                               { timeout: kTimeout, polling: 50 }, input);
  }
  // A folder grows open over 300 ms, and lets no click through to its
  // controls meanwhile: wait until the control is the thing at its centre.
  await page.waitForFunction((selector) => {
    const e = document.querySelector(selector);
    if (e.closest('.lil-transition')) return false;
    e.scrollIntoView({ block: 'center' });
    const box = e.getBoundingClientRect();
    return box.width > 0 && document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2) === e;
  }, { timeout: kTimeout, polling: 50 }, input);
  return input;
}

// Types a value into the panel's field of a setting, as a hand does.
export async function typeInto(page, setting, text) {
  const input = await reveal(page, setting);
  await page.click(input, { clickCount: 3 });
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

// The settings table as the page reads it, and one value by its name.
export const table = (page) => page.evaluate(() => orvanelCall('orvanel_settings'));
export const valueOf = (page, name) => page.evaluate((n) => orvanelCall('orvanel_get', n), name);

// Reads until the reading is what is wanted, or the time is up: the last
// reading, for an assertion that shows the difference.
export async function settled(read, wanted) {
  const deadline = Date.now() + kTimeout;
  for (;;) {
    const now = await read();
    if (JSON.stringify(now) === JSON.stringify(wanted) || Date.now() > deadline) return now;
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The editor's whole text, and its text replaced by another.
export const editorText = (page) => page.evaluate(() => window.orvanelEditor.state.doc.toString());
export const setEditorText = (page, text) => page.evaluate((t) => {
  const view = window.orvanelEditor;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: t } });
}, text);

// The settings table of a page that nothing has disturbed, read once.
let untouchedTable = null;
export async function wholeTable() {
  if (!untouchedTable) {
    const { page } = await open();
    untouchedTable = await table(page);
    await page.close();
  }
  return untouchedTable;
}

// The program still works after a long text: a key changes the picture, the
// table reads whole and the panel has a control for each of its settings.
export async function assertStillWorking(page, what) {
  const before = await shot(page);
  await page.focus('#canvas');
  await page.keyboard.press('KeyS');
  await shotWhen(page, (i) => !same(i, before), `changed on S after ${what}`);
  const whole = await wholeTable();
  assert.deepEqual(await table(page), whole, `the settings table after ${what}`);
  assert.equal(await page.$$eval('[data-setting]', (c) => c.length), whole.length, `the panel after ${what}`);
}

// Lines of commentary (outside the shader blocks) of 80 bytes each.
export const commentary = (lines) => `('// ' + 'x'.repeat(76) + '\\n').repeat(${lines})`;

export const noteLines = async (page) => (await page.$eval('#notes', (e) => e.textContent)).trimEnd().split('\n');

// Presses a key on the canvas, as a hand does once it has clicked the picture.
export async function pressOnCanvas(page, key) {
  await page.focus('#canvas');
  await page.keyboard.press(key);
}

// A phone held upright: 390 × 844 CSS pixels, three device pixels to each.
export const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The canvas's box and drawing buffer, and how wide the page is.
export const layout = (page) => page.evaluate(() => {
  const box = canvas.getBoundingClientRect();
  return { box: [box.width, box.height], buffer: [canvas.width, canvas.height], ratio: devicePixelRatio,
           pageWidth: document.documentElement.scrollWidth };
});

// What the page downloads when the action is done, caught in a folder of its
// own through the DevTools protocol: the file's name and its bytes.
export async function download(act) {
  const dir = mkdtempSync(join(tmpdir(), 'orvanel-download-'));
  const session = await browser.target().createCDPSession();
  let timer = null;
  try {
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true });
    const finished = new Promise((resolve, reject) => {
      session.on('Browser.downloadProgress', (e) => {
        if (e.state === 'completed') resolve();
        if (e.state === 'canceled') reject(new Error('the download was cancelled'));
      });
      timer = setTimeout(() => reject(new Error('nothing was downloaded')), kTimeout);
    });
    await act();
    await finished;
    const [name, ...more] = readdirSync(dir);
    assert.deepEqual(more, [], 'one file');
    return { name, bytes: readFileSync(join(dir, name)) };
  } finally {
    clearTimeout(timer);
    await session.send('Browser.setDownloadBehavior', { behavior: 'default' });
    await session.detach();
    rmSync(dir, { recursive: true, force: true });
  }
}

// Whether the page shows its panel, and the line that says F1 brings it back.
export const panelSeen = (page) => page.evaluate(() => ({
  panel: document.querySelector('#panel .lil-root').checkVisibility(),
  line: document.getElementById('panel-hidden').checkVisibility(),
}));

// Waits for count of the browser's animation frames.
export const frames = (page, count) => page.evaluate((n) => new Promise((done) => {
  let k = 0;
  const next = () => (++k >= n ? done() : requestAnimationFrame(next));
  requestAnimationFrame(next);
}), count);

// Copy link with shader's link: the few words beside the button link to it.
export async function copiedShaderLink(page) {
  await page.click('#copy-shader-link');
  await page.waitForFunction(() => document.querySelector('#link a')?.href.includes('#shader='), { timeout: kTimeout });
  return new URL(await page.$eval('#link a', (e) => e.href));
}

// A page whose program cannot run (no WebGL 2, or opened from disk) offers
// no button: each it shows is disabled, and a click on each, as a hand
// tries them all, throws nothing.
export async function assertNothingOffered(page) {
  const thrown = [];
  page.on('pageerror', (e) => thrown.push(String(e)));
  const buttons = await page.$$eval('button', (list) => list.filter((b) => b.checkVisibility())
    .map((b) => [b.id || b.dataset.key || b.textContent, b.disabled]));
  assert.ok(buttons.length > 0, 'the page shows buttons');
  assert.deepEqual(buttons.filter(([, disabled]) => !disabled), [], 'buttons offered');
  await page.$$eval('button', (list) => list.filter((b) => b.checkVisibility()).forEach((b) => b.click()));
  await frames(page, 3);
  assert.deepEqual(thrown, [], 'what the clicks threw');
}
