// Orvanel's page in headless Chromium (the system's, driven by puppeteer-core
// over the DevTools protocol), served on 127.0.0.1 from build-web/, with
// the desktop build's snapshot tool drawing the pictures it must match.
//
//   node --test PageTest.mjs   (ORVANEL_SITE, ORVANEL_SNAPSHOT and DISPLAY set)
//
// SwiftShader and llvmpipe rasterise alike but for the coverage of pixels
// that a triangle's edge crosses, and for rounding: measured on the paused
// scene, 99.9 % of the channel values were equal, 1 464 of 1 440 000 off by
// one (the last bit of a float turned to 8 bits), and 30 off by more, all
// on the spheres' outlines. So two pictures match when no channel is off by
// more than 2 except at most kEdgePixels pixels: 16 times the outline pixels
// seen, and still under a tenth of the smallest light sphere's area.
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { decodePng } from './png.mjs';
import { launchBrowser, serve } from './site.mjs';

const kEdgePixels = 480;
const kTimeout = 30000;
let server, origin, browser;

before(async () => {
  server = await serve(process.env.ORVANEL_SITE);
  origin = server.origin;
  browser = await launchBrowser(process.env.ORVANEL_WEB_MODULES);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
});

// A desktop's window, wide enough for the picture and the panel side by side.
const kDesktop = { width: 1400, height: 900 };

// The page at the query, once the program runs, with everything its console
// said; before anything of it runs, the optional script; in a window of the
// viewport's size.
async function open(query = '', script = null, viewport = kDesktop) {
  return openAt(`${origin}/index.html${query}`, script, viewport);
}

// The same for a page at any address (a file's, say).
async function openAt(address, script = null, viewport = kDesktop) {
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

async function shot(page) {
  return decodePng(Buffer.from(await (await page.$('#canvas')).screenshot()));
}

// Screenshots until the picture satisfies the condition.
async function shotWhen(page, condition, what) {
  const deadline = Date.now() + kTimeout;
  for (;;) {
    const image = await shot(page);
    if (condition(image)) return image;
    if (Date.now() > deadline) assert.fail(`the picture never ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// How many pixels are lit at all.
function lit(image) {
  let n = 0;
  for (let k = 0; k < image.rgb.length; k += 3) n += image.rgb[k] + image.rgb[k + 1] + image.rgb[k + 2] > 60 ? 1 : 0;
  return n;
}

// The desktop program's picture of a state, by its snapshot tool, which
// reads the shader file beside it, and what the tool printed.
function snapshot(args) {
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
const desktop = (args) => snapshot(args).picture;

// The pixels whose channels differ by more than 2.
function differing(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  let n = 0;
  for (let i = 0; i < a.rgb.length; i += 3) {
    if (Math.abs(a.rgb[i] - b.rgb[i]) > 2 || Math.abs(a.rgb[i + 1] - b.rgb[i + 1]) > 2 ||
        Math.abs(a.rgb[i + 2] - b.rgb[i + 2]) > 2) n++;
  }
  return n;
}
const matches = (a, b) => differing(a, b) <= kEdgePixels;
const same = (a, b) => differing(a, b) === 0;

function assertMatches(page, reference, what) {
  const n = differing(page, reference);
  assert.ok(n <= kEdgePixels, `${what}: ${n} pixels differ from the desktop picture (at most ${kEdgePixels})`);
}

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

test('every key changes what it changes on the desktop', async () => {
  // Each key from the paused start, beside the desktop with the same key.
  const keys = [['KeyP', 'P'], ['KeyE', 'E'], ['KeyA', 'A'], ['KeyD', 'D'], ['KeyS', 'S'], ['KeyL', 'L'],
                ['KeyV', 'V'], ['KeyW', 'W'], ['KeyM', 'M']];
  for (const [code, key] of keys) {
    const { page } = await open('?paused=on');
    const before = await shot(page);
    await page.focus('#canvas');
    await page.keyboard.press(code);
    const after = await shotWhen(page, (i) => !same(i, before), `changed after ${key}`);
    const reference = desktop(['--set', 'paused=on', '--keys', `1:${key}`]);
    if (key === 'W') {
      // Lines are rasterised each their own way: compare how much is lit.
      assert.ok(Math.abs(lit(after) - lit(reference)) < 0.2 * lit(reference), `W: ${lit(after)} lit pixels, desktop ${lit(reference)}`);
      assert.ok(lit(after) < 0.6 * lit(before), 'W leaves the spheres open');
    } else {
      assertMatches(after, reference, key);
    }
    await page.close();
  }
  // R sets the light moving; Escape stops the loop and the page says so.
  const { page } = await open('?paused=on');
  const still = await shot(page);
  await page.focus('#canvas');
  await page.keyboard.press('KeyR');
  await shotWhen(page, (i) => !same(i, still), 'moved after R');
  await page.keyboard.press('Escape');
  await page.waitForFunction('window.orvanelStopped === true', { timeout: kTimeout });
  assert.match(await page.$eval('#status', (e) => e.textContent), /Stopped/);
  const stopped = await shot(page);
  // Ten of the browser's frames, each of which would have moved the running
  // light one step had the loop gone on.
  await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const next = () => (++frames >= 10 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }));
  assert.ok(same(stopped, await shot(page)), 'nothing is drawn once Escape stopped the loop');
  await page.close();
});

// The folders that hold a setting's control, opened as a hand opens them:
// the outermost first, and each once the one around it has grown open (one
// opened inside a closed folder measures its height as 0 and never ends its
// transition).
async function reveal(page, setting) {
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
async function typeInto(page, setting, text) {
  const input = await reveal(page, setting);
  await page.click(input, { clickCount: 3 });
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

test('the panel changes the picture: three lights show three light spheres', async () => {
  const { page } = await open('?paused=on');
  const before = await shot(page);
  await typeInto(page, 'lights', '3');
  const after = await shotWhen(page, (i) => !same(i, before), 'changed with three lights');
  assertMatches(after, desktop(['--set', 'paused=on', '--set', 'lights=3']), 'three lights');
  // The specular box, clicked.
  await page.click(await reveal(page, 'specular'));
  const dull = await shotWhen(page, (i) => !same(i, after), 'changed without specular');
  assertMatches(dull, desktop(['--set', 'paused=on', '--set', 'lights=3', '--set', 'specular=off']), 'no specular');
  await page.close();
});

// The settings table as the page reads it, and one value by its name.
const table = (page) => page.evaluate(() => orvanelCall('orvanel_settings'));
const valueOf = (page, name) => page.evaluate((n) => orvanelCall('orvanel_get', n), name);

// Reads until the reading is what is wanted, or the time is up: the last
// reading, for an assertion that shows the difference.
async function settled(read, wanted) {
  const deadline = Date.now() + kTimeout;
  for (;;) {
    const now = await read();
    if (JSON.stringify(now) === JSON.stringify(wanted) || Date.now() > deadline) return now;
    await new Promise((r) => setTimeout(r, 50));
  }
}

test('the panel has the table\'s sections in its order, and each setting in its section', async () => {
  const { page } = await open();
  const settings = await table(page);
  const sections = [...new Set(settings.map((s) => s.section))];
  const folders = await page.$$eval('#panel .lil-root > .lil-children > .lil-gui > .lil-title',
                                    (titles) => titles.map((t) => t.textContent));
  assert.deepEqual(folders, sections);
  // Where each control lies: the titles of the folders around it, outermost first.
  const places = await page.$$eval('[data-setting]', (controls) => Object.fromEntries(controls.map((c) => {
    const titles = [];
    for (let f = c.closest('.lil-gui'); !f.classList.contains('lil-root'); f = f.parentElement.closest('.lil-gui')) {
      titles.unshift(f.querySelector(':scope > .lil-title').textContent);
    }
    return [c.dataset.setting, titles];
  })));
  assert.deepEqual(places, Object.fromEntries(settings.map((s) => [
    s.name, s.light < 0 ? [s.section] : [s.section, `Light ${s.light + 1}`]])));
  await page.close();
});

// A click lands within a pixel of where it is sent (its coordinates are
// whole pixels), and a slider's knob is drawn two pixels past the end of
// its fill: a slider's position and its value agree within three pixels.
const kSliderSlack = 3;

// Where a value lies along its setting's slider, 0 to 1: in proportion to
// the value, or to its logarithm where the table marks the setting so.
const along = (s, v) => s.logarithmic ? Math.log(v / s.min) / Math.log(s.max / s.min) : (v - s.min) / (s.max - s.min);

test('a slider moves by factors exactly where the table marks it logarithmic', async () => {
  const { page } = await open('?paused=on');
  const settings = await table(page);
  assert.ok(settings.some((s) => s.logarithmic), 'the table marks some setting logarithmic');
  // Every real number the panel shows at the start: the global ones and light 1's.
  for (const s of settings.filter((s) => s.type === 'real' && s.light <= 0)) {
    await reveal(page, s.name);
    const slider = await page.$(`[data-setting="${s.name}"] .lil-slider`);
    const box = await slider.boundingBox();
    for (const at of [0.25, 0.5, 0.75]) {
      await page.mouse.click(box.x + at * box.width, box.y + box.height / 2);
      const value = Number(await valueOf(page, s.name));
      assert.ok(Math.abs(along(s, value) - at) * box.width <= kSliderSlack,
                `${s.name}: a click at ${at} of its slider set ${value}, which lies at ${along(s, value).toFixed(3)}`);
    }
  }
  await page.close();
});

test('the exponent\'s box takes a typed value, and its slider shows it by factors', async () => {
  const { page } = await open('?paused=on');
  const exponent = (await table(page)).find((s) => s.name === 'ring.exponent');
  // [typed, what the program then holds]
  const cases = [['100', '100'], ['2.5', '2.5'], [String(exponent.max * 4), String(exponent.max)]];
  for (const [typed, held] of cases) {
    await typeInto(page, 'ring.exponent', typed);
    assert.equal(await settled(() => valueOf(page, 'ring.exponent'), held), held, `typed ${typed}`);
    const control = `[data-setting="ring.exponent"]`;
    assert.equal(await page.$eval(`${control} input`, (e) => e.value), held, `the box after ${typed}`);
    const slider = await (await page.$(`${control} .lil-slider`)).boundingBox();
    const fill = await (await page.$(`${control} .lil-fill`)).boundingBox();
    const shown = (fill.x + fill.width - slider.x) / slider.width;
    assert.ok(Math.abs(shown - along(exponent, Number(held))) * slider.width <= kSliderSlack,
              `typed ${typed}: the slider shows ${shown.toFixed(3)} of its length`);
  }
  await page.close();
});

test('the panel shows a folder for each light in use, whatever changes their number', async () => {
  const { page } = await open('?paused=on&lights=3');
  const start = Number((await table(page)).find((s) => s.name === 'lights').start);
  await reveal(page, 'lights');
  const shownLights = () => [...document.querySelectorAll('#panel .lil-title')]
    .filter((t) => /^Light \d+$/.test(t.textContent) && t.checkVisibility()).map((t) => t.textContent);
  const reset = async () => {
    const button = await page.evaluateHandle(() => [...document.querySelectorAll('#panel button')]
      .find((b) => b.textContent === 'Reset'));
    await button.click();
  };
  // [what changes the number, how, the number of lights then]
  const changes = [
    ['a link', async () => {}, 3],
    ['the panel', () => typeInto(page, 'lights', '5'), 5],
    ['the program, as a key does', () => page.evaluate(() => orvanelCall('orvanel_set', 'lights', '8')), 8],
    ['the panel, to fewer', () => typeInto(page, 'lights', '2'), 2],
    ['Reset', reset, start],
  ];
  for (const [what, change, lights] of changes) {
    await change();
    const wanted = Array.from({ length: lights }, (_, i) => `Light ${i + 1}`);
    assert.deepEqual(await settled(() => page.evaluate(shownLights), wanted), wanted, `after ${what}`);
  }
  await page.close();
});

test('a broken edit shows its error and keeps the picture; a good one changes it', async () => {
  const { page } = await open('?paused=on');
  const before = await shot(page);
  const setText = (from, to) => page.evaluate(([f, t]) => {
    const view = window.orvanelEditor;
    const text = view.state.doc.toString();
    view.dispatch({ changes: { from: 0, to: text.length, insert: text.replace(f, t) } });
  }, [from, to]);
  const lit = 'fragColor = applyTextureMap(vec4(litColor, 1.0));';
  await setText(lit, 'fragColor = applyTextureMap(vec4(litColor, 1.0))');
  await page.focus('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => document.getElementById('errors').textContent.includes('error'), { timeout: kTimeout });
  const errors = await page.$eval('#errors', (e) => e.textContent);
  // Mesa writes "0:LINE(COLUMN): error", ANGLE "ERROR: 0:LINE:".
  assert.match(errors, /0:(\d+)/i, 'the compiler names the line');
  assert.match(errors, /error/i);
  assert.match(errors, /still drawing with the shaders loaded before/);
  // The driver meets the missing ';' at the '}' on the line after it, and
  // the page names that line of the file, as the desktop does.
  const brokenLine = await page.evaluate((l) => window.orvanelEditor.state.doc.toString().split('\n')
    .findIndex((text) => text.includes(l)) + 1, lit.slice(0, -1));
  assert.match(errors, new RegExp(`^DurEdodu\\.glsl:${brokenLine + 1}: error: `, 'm'), errors);
  assert.ok(same(before, await shot(page)), 'the picture stays');

  await setText('fragColor = applyTextureMap(vec4(litColor, 1.0))', 'fragColor = vec4(0.0, 1.0, 0.0, 1.0);');
  await page.focus('.cm-content');
  await page.keyboard.down('Control');
  await page.keyboard.press('Enter');
  await page.keyboard.up('Control');
  const green = await shotWhen(page, (i) => { const p = (300 * 800 + 536) * 3; return i.rgb[p] < 30 && i.rgb[p + 1] > 220; }, 'turned green');
  assert.match(await page.$eval('#errors', (e) => e.textContent), /^Shaders loaded /);
  assert.ok(!same(green, before));
  await page.close();
});

// The editor's whole text, and its text replaced by another.
const editorText = (page) => page.evaluate(() => window.orvanelEditor.state.doc.toString());
const setEditorText = (page, text) => page.evaluate((t) => {
  const view = window.orvanelEditor;
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: t } });
}, text);

test('a broken edit marks its line of the editor with its error, and the list names the file\'s line', async () => {
  const { page } = await open('?paused=on');
  const shipped = await editorText(page);
  // [a line of the vertex stage or the fragment stage, broken with a name
  // declared nowhere: the compiler stops at that very line]
  const cases = [
    ['    gl_Position = projectionMatrix * eyePos;', '    gl_Position = projectionMatrix * eyePosition;'],
    ['    fragColor = applyTextureMap(vec4(color, 1.0));', '    fragColor = applyTextureMap(vec4(colour, 1.0));'],
  ];
  for (const [good, broken] of cases) {
    const line = shipped.split('\n').indexOf(good) + 1;
    assert.ok(line > 0, `the shader file has the line ${good}`);
    await setEditorText(page, shipped.replace(good, broken));
    await page.click('#apply');
    await page.waitForFunction(() => window.orvanelMarks().length > 0, { timeout: kTimeout });
    const marks = await page.evaluate(() => window.orvanelMarks());
    const list = await page.$eval('#errors', (e) => e.textContent);
    for (const [at, message] of marks) {
      assert.equal(at, line, `${broken}: marked at line ${at}: ${message}`);
      assert.ok(list.split('\n').includes(`DurEdodu.glsl:${line}: ${message}`), `the list names it: ${list}`);
    }
    assert.match(marks[0][1], /^error: .*'(eyePosition|colour)'/);
    // The mark as the editor draws it: the line underlined, and a marker in
    // the gutter beside it.
    const drawn = await page.evaluate(async (n) => {
      const view = window.orvanelEditor;
      const at = view.state.doc.line(n);
      view.dispatch({ effects: view.constructor.scrollIntoView(at.from, { y: 'center' }) });
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      const box = view.coordsAtPos(at.from);
      const middle = (e) => { const r = e.getBoundingClientRect(); return (r.top + r.bottom) / 2; };
      return {
        underlined: [...view.dom.querySelectorAll('.cm-lintRange-error')]
          .map((e) => view.state.doc.lineAt(view.posAtDOM(e)).number),
        gutter: [...view.dom.querySelectorAll('.cm-lint-marker-error')]
          .filter((e) => middle(e) > box.top && middle(e) < box.bottom).length,
      };
    }, line);
    assert.ok(drawn.underlined.length > 0 && drawn.underlined.every((n) => n === line), `underlined ${drawn.underlined}`);
    assert.equal(drawn.gutter, 1, 'one marker in the gutter at the line');
  }
  // A good text clears the marks.
  await setEditorText(page, shipped);
  await page.click('#apply');
  await page.waitForFunction(() => window.orvanelMarks().length === 0, { timeout: kTimeout });
  assert.match(await page.$eval('#errors', (e) => e.textContent), /^Shaders loaded /);
  assert.equal(await page.$$eval('.cm-lint-marker-error', (e) => e.length), 0);
  await page.close();
});

test('a link with settings opens in that state, and a bad pair is reported and left out', async () => {
  const { page } = await open('?lights=3&light2.spot=on&paused=on&light9.spot=on&angle=x');
  assertMatches(await shot(page), desktop(['--set', 'lights=3', '--set', 'light2.spot=on', '--set', 'paused=on']),
                'the linked state');
  const notes = await page.$eval('#notes', (e) => e.textContent);
  assert.match(notes, /Left out light9\.spot=on/);
  assert.match(notes, /Left out angle=x/);
  // Copy link gives the state's own link back.
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('link').textContent.length > 0);
  const link = await page.$eval('#link', (e) => e.textContent);
  assert.match(link, /\?.*lights=3/);
  assert.match(link, /light2\.spot=on/);
  assert.match(link, /paused=on/);
  await page.close();
});

test('a lesson in the link opens in the desktop\'s --preset picture, wherever it stands', async () => {
  // The lesson sets shading=phong; the pair before it in the link, applied
  // after it, sets it back.
  const { page } = await open('?shading=gouraud&preset=diffuse-alone&preset=nope');
  assertMatches(await shot(page), desktop(['--preset', 'diffuse-alone', '--set', 'shading=gouraud']), 'the lesson');
  assert.match(await page.$eval('#notes', (e) => e.textContent), /Left out preset=nope: unknown preset/);
  await page.close();
});

test('a value typed into a slider\'s box is kept as typed, and a link carries the shortest texts', async () => {
  const { page } = await open('?paused=on&light1.spot=on');
  const settings = await table(page);
  // [setting, typed]: each off the slider's steps of a thousandth of the
  // range, where lil-gui alone would have moved it to the nearest step.
  const cases = [['light1.cutoff', '25'], ['angle', '1.9'], ['light1.spotexponent', '8']];
  for (const [name, typed] of cases) {
    const s = settings.find((t) => t.name === name);
    const step = (s.max - s.min) / 1000;
    assert.notEqual(s.min + Math.round((Number(typed) - s.min) / step) * step, Number(typed), `${name} is off its steps`);
    await typeInto(page, name, typed);
    assert.equal(await settled(() => valueOf(page, name), typed), typed, `${name} read back`);
    assert.equal(await page.$eval(`[data-setting="${name}"] input`, (e) => e.value), typed, `${name}'s box`);
  }
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('link').textContent.length > 0, { timeout: kTimeout });
  const link = new URL(await page.$eval('#link', (e) => e.textContent));
  const pairs = Object.fromEntries(link.searchParams);
  assert.deepEqual(pairs, { 'light1.spot': 'on', 'light1.cutoff': '25', 'light1.spotexponent': '8', paused: 'on', angle: '1.9' });
  // The link opens in the same state.
  const { page: linked } = await open(link.search);
  for (const [name, typed] of cases) assert.equal(await valueOf(linked, name), typed, `${name} through the link`);
  await linked.close();
  await page.close();
});

test('without WEBGL_polygon_mode, wireframe draws the edges as lines', async () => {
  const { page } = await open('?paused=on', () => {
    const real = WebGL2RenderingContext.prototype.getExtension;
    WebGL2RenderingContext.prototype.getExtension = function (name) {
      return name === 'WEBGL_polygon_mode' ? null : real.call(this, name);
    };
  });
  const filled = await shot(page);
  await page.focus('#canvas');
  await page.keyboard.press('KeyW');
  const lines = await shotWhen(page, (i) => !same(i, filled), 'changed after W');
  // The triangles' edges, front and back: open spheres, yet more drawn than
  // the front faces' outlines alone.
  const reference = desktop(['--set', 'paused=on', '--keys', '1:W']);
  assert.ok(lit(lines) < 0.6 * lit(filled), `W leaves the spheres open: ${lit(lines)} of ${lit(filled)} lit`);
  assert.ok(lit(lines) > lit(reference), `the back edges show too: ${lit(lines)} lit, front faces ${lit(reference)}`);
  await page.keyboard.press('KeyW');
  await shotWhen(page, (i) => matches(i, filled), 'filled again after the second W');
  await page.close();
});

// The settings table of a page that nothing has disturbed, read once.
let untouchedTable = null;
async function wholeTable() {
  if (!untouchedTable) {
    const { page } = await open();
    untouchedTable = await table(page);
    await page.close();
  }
  return untouchedTable;
}

// The program still works after a long text: a key changes the picture, the
// table reads whole and the panel has a control for each of its settings.
async function assertStillWorking(page, what) {
  const before = await shot(page);
  await page.focus('#canvas');
  await page.keyboard.press('KeyS');
  await shotWhen(page, (i) => !same(i, before), `changed on S after ${what}`);
  const whole = await wholeTable();
  assert.deepEqual(await table(page), whole, `the settings table after ${what}`);
  assert.equal(await page.$$eval('[data-setting]', (c) => c.length), whole.length, `the panel after ${what}`);
}

// Lines of commentary (outside the shader blocks) of 80 bytes each.
const commentary = (lines) => `('// ' + 'x'.repeat(76) + '\\n').repeat(${lines})`;

test('a long editor text applies or fails as a reload does, and the page goes on', async () => {
  const { page } = await open('?paused=on');
  const file = await page.evaluate(() => (window.testFile = window.orvanelEditor.state.doc.toString()));
  const colourLine = file.split('\n').findIndex((l) => l.includes('fragColor = applyTextureMap')) + 1;
  // [what, the text made in the page from the file (testFile), what #errors then says]
  const cases = [
    ['the file and 2 MB of commentary', `testFile + ${commentary(25000)}`, /^Shaders loaded /],
    ['2 MB of commentary alone', commentary(25000), /still drawing with the shaders loaded before/],
    ['a NUL in the file', "testFile.replace('fragColor = applyTextureMap', 'fragColor\\0 = applyTextureMap')",
     new RegExp(`^DurEdodu\\.glsl:${colourLine}: error: a NUL character[^]*still drawing with the shaders loaded before`)],
    // The loader's own line for a file over its limit of 64 MiB (67 108 864 bytes).
    ['a text over 64 MiB', `testFile + ${commentary(838861)}`,
     /Shader source file DurEdodu\.glsl is \d+ bytes, over the limit of 67108864 bytes \(64 MiB\); not read\./],
  ];
  for (const [what, make, says] of cases) {
    await page.evaluate(`{
      const view = window.orvanelEditor;
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: ${make} } });
      document.getElementById('errors').textContent = '';
    }`);
    await page.focus('.cm-content');
    await page.keyboard.down('Control');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Control');
    await page.waitForFunction(() => document.getElementById('errors').textContent !== '', { timeout: kTimeout });
    const errors = await page.$eval('#errors', (e) => e.textContent);
    assert.match(errors, says, what);
    await assertStillWorking(page, what);
  }
  await page.close();
});

// The page at an address whose query is made in the page, before its
// script reads it: Python's server takes request lines of at most 64 kB.
async function openMade(makeQuery) {
  return open('', `history.replaceState(null, '', location.pathname + (${makeQuery}));`);
}

const noteLines = async (page) => (await page.$eval('#notes', (e) => e.textContent)).trimEnd().split('\n');

test('a 2 MB address applies what it can and the page goes on', async () => {
  // [what, the query made in the page, its note]
  const cases = [
    ['a 2 MB value', "'?paused=on&angle=' + '1'.repeat(2000000)",
     `Left out angle=${'1'.repeat(80)}…: bad value for angle: it takes 0..6.283185307179586`],
    ['a 2 MB name', "'?paused=on&' + 'n'.repeat(2000000) + '=on'", `Left out ${'n'.repeat(80)}…=on: unknown setting`],
  ];
  for (const [what, query, line] of cases) {
    const { page } = await openMade(query);
    assert.deepEqual(await noteLines(page), [line], what);
    assert.equal(await valueOf(page, 'paused'), 'on', `${what}: the good pair before it took`);
    await assertStillWorking(page, what);
    await page.close();
  }
});

test('a bad pair of an address is named once, cut short, and the notes stop at twenty', async () => {
  // [what, the query (a string as the address has it, or made in the page), the notes]
  const cases = [
    ['a NUL in a value', '?lights=3%00junk', ['Left out lights=3%00junk: a control character in the value of lights']],
    ['a tab in a name', '?paused%09=on', ['Left out paused%09=on: a control character in the name']],
    ['an "=" in a name', '?paused%3Don=', ['Left out paused%3Don=: unknown setting']],
    ['a 100 kB name', { made: "'?' + 'n'.repeat(100000) + '=on'" }, [`Left out ${'n'.repeat(80)}…=on: unknown setting`]],
    ['20 000 bad pairs', { made: "'?' + Array.from({ length: 20000 }, (_, i) => `bad${i}=x`).join('&')" },
     [...Array.from({ length: 20 }, (_, i) => `Left out bad${i}=x: unknown setting`), '… and 19980 more']],
  ];
  const start = Object.fromEntries((await wholeTable()).map((s) => [s.name, s.start]));
  for (const [what, query, lines] of cases) {
    const { page } = typeof query === 'string' ? await open(query) : await openMade(query.made);
    assert.deepEqual(await noteLines(page), lines, what);
    // Nothing of a bad pair took.
    for (const name of ['lights', 'paused']) assert.equal(await valueOf(page, name), start[name], `${what}: ${name}`);
    await page.close();
  }
});

test('a text typed half into a panel field gives one note, when it is finished', async () => {
  const { page } = await open('?paused=on');
  await typeInto(page, 'light1.attenuation', '1,abc');
  await page.waitForFunction(() => document.getElementById('notes').textContent !== '', { timeout: kTimeout });
  assert.deepEqual(await noteLines(page), ['bad value for light1.attenuation: it takes X,Y,Z each 0..1000']);
  await page.close();
});

// Presses a key on the canvas, as a hand does once it has clicked the picture.
async function pressOnCanvas(page, key) {
  await page.focus('#canvas');
  await page.keyboard.press(key);
}

test('Tab and Shift+Tab leave the canvas and come back, while the program runs on', async () => {
  const { page } = await open();
  const focus = () => page.evaluate(() => {
    const e = document.activeElement;
    return { id: e.id, key: e.dataset.key || null, outline: getComputedStyle(document.getElementById('canvas')).outlineStyle };
  });
  // The canvas has the focus from the start, and shows it.
  assert.deepEqual(await focus(), { id: 'canvas', key: null, outline: 'solid' });
  await page.keyboard.press('Tab');
  // The next control is the first of the key buttons under the picture.
  assert.deepEqual(await focus(), { id: '', key: 'P', outline: 'none' });
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.deepEqual(await focus(), { id: 'canvas', key: null, outline: 'solid' });
  // The light still moves: the program runs on.
  const now = await shot(page);
  await shotWhen(page, (i) => !same(i, now), 'moved on after Tab and Shift+Tab');
  assert.equal(await page.evaluate(() => window.orvanelStopped), undefined);
  // What a screen reader is told: the canvas's name and fallback text, and
  // which lines it reads out when they change.
  const told = await page.evaluate(() => ({
    label: canvas.getAttribute('aria-label').length > 0,
    fallback: canvas.textContent.trim().length > 0,
    live: ['status', 'notes', 'errors'].map((id) => document.getElementById(id).getAttribute('aria-live')),
  }));
  assert.deepEqual(told, { label: true, fallback: true, live: ['polite', 'polite', 'polite'] });
  await page.close();
});

// A phone held upright: 390 × 844 CSS pixels, three device pixels to each.
const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The red sphere's extent in a picture: the box around the pixels whose red
// leads green and blue by far (its highlight lies inside it).
function redSphere(image) {
  let left = image.width, right = -1, top = image.height, bottom = -1;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      const [r, g, b] = image.rgb.subarray((y * image.width + x) * 3, (y * image.width + x) * 3 + 3);
      if (r > 30 && g < r / 2 && b < r / 2) {
        left = Math.min(left, x);
        right = Math.max(right, x);
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
      }
    }
  }
  return { width: right - left + 1, height: bottom - top + 1 };
}

// The canvas's box and drawing buffer, and how wide the page is.
const layout = (page) => page.evaluate(() => {
  const box = canvas.getBoundingClientRect();
  return { box: [box.width, box.height], buffer: [canvas.width, canvas.height], ratio: devicePixelRatio,
           pageWidth: document.documentElement.scrollWidth };
});

test('on a phone the page fits its width, and the picture its box in device pixels, with round spheres', async () => {
  const { page } = await open('?paused=on', null, kPhone);
  // The buffer follows the box once the program has its first frame drawn.
  const fitted = ({ box, buffer, ratio }) => buffer[0] === Math.round(box[0] * ratio) && buffer[1] === Math.round(box[1] * ratio);
  const now = await settled(async () => fitted(await layout(page)), true);
  const { box, buffer, ratio, pageWidth } = await layout(page);
  assert.ok(now, `the buffer ${buffer} for a box of ${box} CSS pixels at ${ratio} device pixels to each`);
  assert.ok(pageWidth <= kPhone.width, `the page is ${pageWidth} pixels wide`);
  assert.ok(box[0] > 0.9 * kPhone.width, `the picture is ${box[0]} of the phone's ${kPhone.width} pixels wide`);
  // The picture as the desktop program draws the same state in a window of
  // the buffer's size: framed by the same rule.
  const picture = await shotWhen(page, (i) => i.width === buffer[0] && lit(i) > 0, 'was drawn at the buffer\'s size');
  assertMatches(picture, desktop(['--set', 'paused=on', '--size', `${buffer[0]}x${buffer[1]}`]), 'the phone\'s picture');
  // Round: across its poles the 16 × 16 mesh spans the sphere's diameter,
  // across its equator between cos(pi/16) of it (2 % less) and all of it,
  // and each edge lands within a pixel. A picture stretched from 4:3 into
  // the square box would be a third wider than high.
  const red = redSphere(picture);
  assert.ok(red.width > 100, `the red sphere is ${red.width} pixels wide`);
  assert.ok(Math.abs(red.width - red.height) <= 0.02 * Math.max(red.width, red.height) + 2,
            `the red sphere is ${red.width} × ${red.height} pixels`);
  // A link longer than the phone is wide wraps, and the page stays as wide.
  await page.evaluate(() => ['lights=3', 'light2.spot=on', 'ring.exponent=12.5', 'light1.attenuation=0.25,0.125,0.0625']
    .forEach((pair) => orvanelCall('orvanel_set', ...pair.split('='))));
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('link').textContent.length > 0, { timeout: kTimeout });
  const link = await page.$eval('#link', (e) => ({ lines: e.getClientRects().length, pageWidth: document.documentElement.scrollWidth }));
  assert.ok(link.lines > 1, 'the link is longer than a line');
  assert.ok(link.pageWidth <= kPhone.width, `with the link the page is ${link.pageWidth} pixels wide`);
  await page.close();
});

test('the buttons under the picture are the program\'s letter keys, and a tap on S does what S does', async () => {
  const { page } = await open('?paused=on', null, kPhone);
  const keys = await page.evaluate(() => orvanelCall('orvanel_keys'));
  const letters = keys.filter((k) => /^[A-Z]$/.test(k.name)).map((k) => k.name).sort();
  const buttons = await page.$$eval('#keys button', (list) => list.map((b) => b.dataset.key));
  assert.deepEqual(buttons.filter((k) => k !== 'F12').sort(), letters);
  assert.ok(buttons.includes('F12'), 'Save picture presses F12');
  const { buffer } = await layout(page);
  const before = await shotWhen(page, (i) => i.width === buffer[0] && lit(i) > 0, 'was drawn at the buffer\'s size');
  await page.tap('#keys [data-key="S"]');
  const after = await shotWhen(page, (i) => !same(i, before), 'changed after a tap on S');
  assertMatches(after, desktop(['--set', 'paused=on', '--keys', '1:S', '--size', `${buffer[0]}x${buffer[1]}`]), 'a tap on S');
  await page.close();
});

// A time as the program's pictures are named by it: YYYYMMDD-HHMMSS, local.
function timeStamp(t) {
  const two = (n) => String(n).padStart(2, '0');
  return `${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
         `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}`;
}

// What the page downloads when the action is done, caught in a folder of its
// own through the DevTools protocol: the file's name and its bytes.
async function download(act) {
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

test('F12 and Save picture download the picture as drawn, named by the time', async () => {
  // [what, how]
  const cases = [
    ['F12', (page) => pressOnCanvas(page, 'F12')],
    ['Save picture', (page) => page.click('#keys [data-key="F12"]')],
  ];
  for (const [what, act] of cases) {
    const { page } = await open('?paused=on&lights=2');
    const shown = await shot(page);
    const from = timeStamp(new Date());
    const { name, bytes: png } = await download(() => act(page));
    const to = timeStamp(new Date());
    const stamp = name.match(/^orvanel-(\d{8}-\d{6})\.png$/);
    assert.ok(stamp, `${what}: named ${name}`);
    assert.ok(from <= stamp[1] && stamp[1] <= to, `${what}: ${stamp[1]} is not between ${from} and ${to}`);
    assert.ok(same(decodePng(png), shown), `${what}: the file's pixels are the canvas's`);
    assert.match(await page.$eval('#status', (e) => e.textContent), new RegExp(`Saved ${name}`));
    await page.close();
  }
});

test('F5 on the canvas applies the editor\'s text again', async () => {
  const { page } = await open('?paused=on');
  const before = await shot(page);
  await page.evaluate(() => {
    window.sameDocument = true;  // gone if F5 reloaded the page
    const view = window.orvanelEditor;
    const text = view.state.doc.toString();
    view.dispatch({ changes: { from: 0, to: text.length, insert: text.replace(
      'fragColor = applyTextureMap(vec4(litColor, 1.0));', 'fragColor = vec4(0.0, 1.0, 0.0, 1.0);') } });
  });
  await pressOnCanvas(page, 'F5');
  const green = await shotWhen(page, (i) => { const p = (300 * 800 + 536) * 3; return i.rgb[p] < 30 && i.rgb[p + 1] > 220; }, 'turned green');
  assert.ok(!same(green, before));
  assert.match(await page.$eval('#errors', (e) => e.textContent), /^Shaders loaded /);
  assert.equal(await page.evaluate(() => window.sameDocument), true, 'the page was not loaded again');
  await page.close();
});

test('Open puts a file\'s text in the editor, Apply applies it, Save downloads it, and Revert brings back the shipped file', async () => {
  const { page } = await open('?paused=on');
  const shipped = await editorText(page);
  const before = await shot(page);
  const greenText = shipped.replace('fragColor = applyTextureMap(vec4(litColor, 1.0));', 'fragColor = vec4(0.0, 1.0, 0.0, 1.0);');
  assert.notEqual(greenText, shipped);
  const greenAt = (i) => { const p = (300 * 800 + 536) * 3; return i.rgb[p] < 30 && i.rgb[p + 1] > 220; };
  const copiedShaderLink = async (page) => {
    await page.click('#copy-shader-link');
    await page.waitForFunction(() => document.getElementById('link').textContent.includes('#shader='), { timeout: kTimeout });
    return new URL(await page.$eval('#link', (e) => e.textContent));
  };
  const dir = mkdtempSync(join(tmpdir(), 'orvanel-open-'));
  try {
    const file = join(dir, 'green.glsl');
    writeFileSync(file, greenText);
    await (await page.$('#open-input')).uploadFile(file);
    await page.waitForFunction((t) => window.orvanelEditor.state.doc.toString() === t, { timeout: kTimeout }, greenText);
    assert.match(await page.$eval('#editor-status', (e) => e.textContent), /Opened green\.glsl/);
    // Not applied yet: the next frames are the picture before.
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    assert.ok(same(await shot(page), before), 'opened, not applied');
    assert.equal(await page.$eval('#errors', (e) => e.textContent), '');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
  await page.click('#apply');
  await shotWhen(page, greenAt, 'turned green after Apply');
  assert.match(await page.$eval('#errors', (e) => e.textContent), /^Shaders loaded /);

  const saved = await download(() => page.click('#save-text'));
  assert.equal(saved.name, 'DurEdodu.glsl');
  assert.equal(saved.bytes.toString('utf8'), greenText);

  await page.click('#revert');
  assert.equal(await editorText(page), shipped);
  await shotWhen(page, (i) => same(i, before), 'came back after Revert');
  assert.match(await page.$eval('#errors', (e) => e.textContent), /^Shaders loaded /);
  await page.close();
});

// Whether the page shows its panel, and the line that says F1 brings it back.
const panelSeen = (page) => page.evaluate(() => ({
  panel: document.querySelector('#panel .lil-root').checkVisibility(),
  line: document.getElementById('panel-hidden').checkVisibility(),
}));

test('F1 hides the panel and leaves a line saying how to bring it back', async () => {
  const { page } = await open('?paused=on');
  const seen = () => panelSeen(page);
  assert.deepEqual(await seen(), { panel: true, line: false });
  await pressOnCanvas(page, 'F1');
  assert.deepEqual(await settled(seen, { panel: false, line: true }), { panel: false, line: true });
  assert.match(await page.$eval('#panel-hidden', (e) => e.textContent), /F1/);
  await pressOnCanvas(page, 'F1');
  assert.deepEqual(await settled(seen, { panel: true, line: false }), { panel: true, line: false });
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
  await page.close();
});

test('after Escape the panel is disabled, and Start again runs the program from its start', async () => {
  const { page } = await open('?paused=on');
  const start = await shot(page);
  await pressOnCanvas(page, 'KeyS');
  const changed = await shotWhen(page, (i) => !same(i, start), 'changed after S');
  await page.keyboard.press('Escape');
  await page.waitForFunction('window.orvanelStopped === true', { timeout: kTimeout });
  // What a hand could still reach: [the panel's controls enabled ('all',
  // 'none' or 'some'; lil-gui's disabled ones take no pointer and their
  // fields are disabled), a key button enabled, Start again shown, the
  // focused element's id].
  const reachable = () => page.evaluate(() => {
    const controls = [...document.querySelectorAll('#panel .lil-controller')];
    const enabled = controls.filter((c) => !c.classList.contains('lil-disabled')).length;
    return [enabled === controls.length ? 'all' : enabled === 0 ? 'none' : 'some',
            [...document.querySelectorAll('#keys button')].some((b) => !b.disabled),
            !document.getElementById('start-again').hidden,
            document.activeElement.id];
  });
  assert.deepEqual(await reachable(), ['none', false, true, 'start-again']);
  await page.click('#start-again');
  // The address's state again, specular on as at the start: drawn anew.
  const again = await shotWhen(page, (i) => same(i, start), 'was drawn again as at the start');
  assert.ok(!same(again, changed));
  assert.deepEqual(await reachable(), ['all', true, false, 'canvas']);
  assert.equal(await valueOf(page, 'paused'), 'on');
  await page.keyboard.press('KeyS');
  await shotWhen(page, (i) => same(i, changed), 'changed after S, as before Escape');
  await page.close();
});

// ---- The page and the program, through one bridge ----
test.describe('the page follows the program through one bridge', () => {
  // Waits for count of the browser's animation frames.
  const frames = (page, count) => page.evaluate((n) => new Promise((done) => {
    let k = 0;
    const next = () => (++k >= n ? done() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), count);
  const refreshes = (page) => page.evaluate(() => window.orvanelPanelRefreshes);

  test('the panel shows a key\'s change within a few frames, and reads nothing again while nothing changes', async () => {
    const { page } = await open('?paused=on');
    const box = '[data-setting="light1.directional"] input';
    await frames(page, 3);
    const quiet = await refreshes(page);
    assert.ok(quiet >= 1, 'the panel was read once at the start');
    // Thirty frames of a paused scene with nothing pressed.
    await frames(page, 30);
    assert.equal(await refreshes(page), quiet, 'the panel was read again with nothing changed');
    // L flips the first light's directional switch. The program counts the
    // change as the key is handled, and the page reads the count in the next
    // frame: three frames leave two to spare.
    const before = await page.$eval(box, (e) => e.checked);
    await pressOnCanvas(page, 'KeyL');
    await frames(page, 3);
    assert.equal(await page.$eval(box, (e) => e.checked), !before, 'the panel shows L\'s change');
    assert.equal(await valueOf(page, 'light1.directional'), before ? 'off' : 'on');
    const changed = await refreshes(page);
    assert.equal(changed, quiet + 1, 'one change, one refresh');
    await frames(page, 30);
    assert.equal(await refreshes(page), changed, 'the panel was read again after the change was shown');
    await page.close();
  });

  test('while the light runs, the angle\'s box follows it and the rest of the panel is not read again', async () => {
    const { page } = await open();
    const angle = '[data-setting="angle"] input';
    await frames(page, 3);
    const quiet = await refreshes(page);
    const first = await page.$eval(angle, (e) => e.value);
    await page.waitForFunction((selector, was) => document.querySelector(selector).value !== was,
                               { timeout: kTimeout, polling: 50 }, angle, first);
    assert.equal(await refreshes(page), quiet, 'the moving light made the panel be read again');
    await page.close();
  });

  test('the program\'s keys are the canvas\'s, in either case; the editor\'s keys stay the editor\'s', async () => {
    const { page } = await open('?paused=on');
    // [where the focus is, the keys pressed there, whether specular flips]
    const cases = [
      ['#canvas', ['KeyS'], true],
      ['#canvas', ['Shift', 'KeyS'], true],
      ['.cm-content', ['KeyS'], false],
      ['#canvas', ['KeyQ'], false],
    ];
    for (const [where, keys, flips] of cases) {
      const before = await valueOf(page, 'specular');
      const text = await editorText(page);
      await page.focus(where);
      for (const key of keys) await page.keyboard.down(key);
      for (const key of [...keys].reverse()) await page.keyboard.up(key);
      await frames(page, 3);
      const what = `${keys.join('+')} on ${where}`;
      assert.equal(await valueOf(page, 'specular') !== before, flips, what);
      // The editor took its key as typed; nothing else did.
      assert.equal((await editorText(page)).length - text.length, where === '.cm-content' ? 1 : 0, what);
    }
    await page.close();
  });

  // ---- The probe and the comparison, against the desktop ----
  // The probe's last block in a program's output: its "Probe at" line and
  // the "NAME = ..." lines after it.
  function probeBlock(printed) {
    const lines = printed.split('\n');
    const start = lines.findLastIndex((l) => l.startsWith('Probe at '));
    assert.ok(start >= 0, `a probe's block in ${printed}`);
    const end = lines.findIndex((l, i) => i > start && !/^[\w.]+ = /.test(l));
    return lines.slice(start, end < 0 ? lines.length : end);
  }
  const desktopBlock = (args) => probeBlock(snapshot(args).printed);
  // The page's block, once it shows one for the probe at X,Y.
  async function pageBlock(page, at) {
    await page.waitForFunction((head) => document.getElementById('probe-block').textContent.startsWith(head),
                               { timeout: kTimeout, polling: 50 }, `Probe at ${at}:`);
    return probeBlock(await page.$eval('#probe-block', (e) => e.textContent));
  }
  // The same block but for the pixel as drawn, which SwiftShader and
  // llvmpipe may round apart: each channel within 2, as the pictures.
  function assertSameBlock(page, desktop, what) {
    const pixel = (lines) => lines.filter((l) => l.startsWith('pixel = ')).map((l) => l.match(/-?\d+/g).map(Number));
    const others = (lines) => lines.filter((l) => !l.startsWith('pixel = '));
    assert.deepEqual(others(page), others(desktop), what);
    const [[pr, pg, pb] = [], ...pmore] = pixel(page);
    const [[dr, dg, db] = [], ...dmore] = pixel(desktop);
    assert.equal(pmore.length + dmore.length, 0, `${what}: one pixel line each`);
    assert.equal(pr === undefined, dr === undefined, `${what}: a pixel line on both or neither`);
    if (pr !== undefined) {
      assert.ok(Math.max(Math.abs(pr - dr), Math.abs(pg - dg), Math.abs(pb - db)) <= 2,
                `${what}: the page's pixel ${pr},${pg},${pb}, the desktop's ${dr},${dg},${db}`);
    }
  }

  test('a probe in the link shows the desktop\'s block for the same state', async () => {
    // [the state's pairs, as a link and --set write them]: a ring sphere
    // under Phong; two lights with the halfway vector under Gouraud (the
    // note); the light's own sphere; no sphere.
    const cases = [
      ['paused=on', 'probe=536,280'],
      ['paused=on', 'lights=2', 'halfway=on', 'shading=gouraud', 'probe=536,280'],
      ['paused=on', 'probe=680,300'],
      ['paused=on', 'probe=400,300'],
    ];
    for (const pairs of cases) {
      const { page, messages } = await open(`?${pairs.join('&')}`);
      const at = pairs.at(-1).slice('probe='.length);
      const shown = await pageBlock(page, at);
      assertSameBlock(shown, desktopBlock(pairs.flatMap((pair) => ['--set', pair])), pairs.join('&'));
      // The probe's arrows have a program of their own, built for WebGL too.
      assert.deepEqual(messages.filter((m) => m.type === 'error'), [], pairs.join('&'));
      await page.close();
    }
  });

  test('a click on the picture places the probe while the Explain folder is open, at the pixel under it', async () => {
    // [the window, where the click lands in the canvas's CSS pixels, the
    // program's pixel there: the CSS pixel times the device pixel ratio]
    const cases = [
      [kDesktop, [536, 280], '536,280'],
      [kDesktop, [680, 300], '680,300'],
      [{ ...kDesktop, deviceScaleFactor: 2 }, [536, 280], '1072,560'],
    ];
    for (const [viewport, [x, y], at] of cases) {
      const { page } = await open('?paused=on', null, viewport);
      const ratio = viewport.deviceScaleFactor || 1;
      await page.waitForFunction((w) => canvas.width === w, { timeout: kTimeout }, 800 * ratio);
      const box = await (await page.$('#canvas')).boundingBox();
      // With the folder closed, a click is only a click.
      await page.mouse.click(box.x + x, box.y + y);
      await frames(page, 3);
      assert.equal(await valueOf(page, 'probe'), 'off', 'a click with the Explain folder closed');
      await reveal(page, 'probe');
      await page.mouse.click(box.x + x, box.y + y);
      assert.equal(await settled(() => valueOf(page, 'probe'), at), at, `a click at ${x},${y}`);
      const shown = await pageBlock(page, at);
      assert.match(shown[0], /: sphere \d \(/, 'a sphere under the click');
      const size = `${800 * ratio}x${600 * ratio}`;
      assertSameBlock(shown, desktopBlock(['--set', 'paused=on', '--set', `probe=${at}`, '--size', size]), at);
      // The block has a name a screen reader gives it.
      assert.equal(await page.$eval('aria/The probe\'s lighting equation', (e) => e.id), 'probe-block');
      await page.close();
    }
  });

  // The columns [x0, x1) and rows [y0, y1) of a picture, as a picture.
  function part(image, [x0, x1], [y0, y1]) {
    const rgb = new Uint8Array((x1 - x0) * (y1 - y0) * 3);
    for (let y = y0; y < y1; y++) {
      rgb.set(image.rgb.subarray((y * image.width + x0) * 3, (y * image.width + x1) * 3), (y - y0) * (x1 - x0) * 3);
    }
    return { width: x1 - x0, height: y1 - y0, rgb };
  }
  // The labels stand in the picture's top 24 rows: their letters are 12
  // pixels high, 8 below the top.
  const kLabelRows = 24;

  test('a comparison on the page draws the desktop\'s picture', async () => {
    // [the state's pairs, where the divider stands as a fraction of the width]
    const cases = [
      [['paused=on', 'compare=shading'], 0.5],
      [['paused=on', 'compare=halfway', 'compare.at=0.3'], 0.3],
    ];
    for (const [pairs, at] of cases) {
      const { page, messages } = await open(`?${pairs.join('&')}`);
      const shown = await shot(page);
      assert.deepEqual(messages.filter((m) => m.type === 'error'), [], pairs.join('&'));
      const reference = desktop(pairs.flatMap((pair) => ['--set', pair]));
      const { width, height } = reference;
      assertMatches(part(shown, [0, width], [kLabelRows, height]), part(reference, [0, width], [kLabelRows, height]),
                    `${pairs.join('&')}, below the labels`);
      // The labels are lines, rasterised each their own way (as W's):
      // compare how much of each side's label is lit.
      const split = Math.round(at * width);
      for (const side of [[0, split], [split, width]]) {
        const [mine, theirs] = [shown, reference].map((i) => lit(part(i, side, [0, kLabelRows])));
        assert.ok(theirs > 0 && Math.abs(mine - theirs) < 0.2 * theirs,
                  `${pairs.join('&')}: the label over ${side} has ${mine} lit pixels, the desktop's ${theirs}`);
      }
      await page.close();
    }
  });

  test('a lesson chosen in the Explain folder gives the desktop\'s --preset picture and says what to look at', async () => {
    const { page } = await open('?paused=on&lights=3');
    const lessons = await page.evaluate(() => orvanelCall('orvanel_presets'));
    assert.ok(lessons.length >= 6, `${lessons.length} lessons`);
    const list = '[data-lessons] select';
    assert.deepEqual(await page.$$eval(`${list} option`, (options) => options.slice(1).map((o) => o.value)),
                     lessons.map((l) => l.name));
    await reveal(page, 'probe');  // in the same folder
    const before = await shot(page);
    const { name, caption } = lessons.find((l) => l.name === 'directional-light');
    await page.select(list, name);
    const after = await shotWhen(page, (i) => !same(i, before), `changed with ${name}`);
    assertMatches(after, desktop(['--preset', name]), name);
    assert.equal(await page.$eval('#lesson-caption', (e) => e.textContent), caption);
    // A lesson starts from the start: the link's three lights are gone.
    assert.equal(await valueOf(page, 'lights'), (await table(page)).find((s) => s.name === 'lights').start);
    await page.close();
  });
});

// The page opened from disk, as a copy mailed or carried on a stick is: the
// single file, orvanel.html, which holds all it needs, and the served
// page's index.html, which cannot fetch its program there.
describe('the page opened from disk', () => {
  const onDisk = (name, query = '') => pathToFileURL(join(process.env.ORVANEL_SITE, name)).href + query;

  test('orvanel.html opened as a file draws the served page\'s first picture, its editor holding the shader file', async () => {
    // One page at a time: a page in the background draws no frames.
    const { page: served } = await open('?paused=on');
    const servedPicture = await shot(served);
    const shipped = await editorText(served);
    await served.close();
    const { page: single, messages } = await openAt(onDisk('orvanel.html', '?paused=on'));
    assert.equal(new URL(single.url()).protocol, 'file:');
    const picture = await shot(single);
    assert.ok(lit(picture) > 0, 'the single file draws');
    const n = differing(picture, servedPicture);
    assert.ok(n <= kEdgePixels, `${n} pixels differ from the served page's picture (at most ${kEdgePixels})`);
    assert.equal(await editorText(single), shipped);
    assert.deepEqual(messages.filter((m) => m.type === 'error'), []);
    // It runs as the served page does: a key changes the picture.
    await pressOnCanvas(single, 'KeyS');
    await shotWhen(single, (i) => !same(i, picture), 'changed after S');
    await single.close();
  });

  test('index.html opened as a file says to serve it, or to open orvanel.html', async () => {
    const page = await browser.newPage();
    await page.goto(onDisk('index.html'));
    await page.waitForFunction(() => /make web[^]*orvanel\.html/.test(document.getElementById('status').textContent),
                               { timeout: kTimeout });
    assert.deepEqual(await page.$$eval('#keys button', (list) => list.filter((b) => !b.disabled).length), 0);
    await page.close();
  });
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

// The editor's text carried in a link's fragment, and a fragment that is
// no such text.
describe('a shader in a link', () => {
  const kGreen = ['fragColor = applyTextureMap(vec4(litColor, 1.0));', 'fragColor = vec4(0.0, 1.0, 0.0, 1.0);'];
  const greenAt = (i) => { const p = (300 * 800 + 536) * 3; return i.rgb[p] < 30 && i.rgb[p + 1] > 220; };
  const copiedShaderLink = async (page) => {
    await page.click('#copy-shader-link');
    await page.waitForFunction(() => document.getElementById('link').textContent.includes('#shader='), { timeout: kTimeout });
    return new URL(await page.$eval('#link', (e) => e.textContent));
  };

  test('Copy link with shader gives a link that opens with the edited text, applied', async () => {
    const { page } = await open('?paused=on&lights=2');
    const shipped = await editorText(page);
    // A text of more than ASCII.
    const edited = shipped.replace(...kGreen) + '\n// Grün, vert, 緑\n';
    assert.notEqual(edited, shipped);
    await setEditorText(page, edited);
    const link = await copiedShaderLink(page);
    await page.close();
    assert.deepEqual(Object.fromEntries(link.searchParams), { lights: '2', paused: 'on' });
    assert.match(link.hash, /^#shader=[A-Za-z0-9_-]+$/);
    // Deflate takes the shader file to about a third of its bytes (as gzip
    // does orvanel.data), base64 adds a third: half the text's length
    // leaves a margin, and a text sent uncompressed would exceed it.
    assert.ok(link.hash.length < edited.length / 2, `the fragment is ${link.hash.length} characters, for ${edited.length}`);

    const { page: linked, messages } = await openAt(link.href);
    assert.equal(await editorText(linked), edited);
    await shotWhen(linked, greenAt, 'turned green with the link\'s shader');
    assert.match(await linked.$eval('#errors', (e) => e.textContent), /^Shaders loaded /);
    assert.equal(await valueOf(linked, 'lights'), '2');
    assert.deepEqual(messages.filter((m) => m.type === 'error'), []);
    assert.equal(await linked.$eval('#notes', (e) => e.textContent), '');
    await linked.close();
  });

  test('a fragment that does not decode is named in a note, and the page keeps its own shader', async () => {
    const { page } = await open('?paused=on');
    const shipped = await editorText(page);
    const code = (await copiedShaderLink(page)).hash.slice('#shader='.length);
    const picture = await shot(page);
    await page.close();
    // [what, the fragment's code]
    const cases = [
      ['characters outside base64url', 'abc$def'],
      ['a length no base64 has', 'abcde'],
      ['base64url of no deflated data', 'AAECAwQFBgcICQ'],
      ['deflated data cut short', code.slice(0, Math.floor(code.length / 2))],
      ['deflated bytes that are no UTF-8 (0xff alone)', 'AQEA_v__'],
      ['nothing', ''],
    ];
    for (const [what, bad] of cases) {
      const { page: linked } = await open(`?paused=on#shader=${bad}`);
      // The note shows 80 characters of the code at most.
      const shown = bad.length > 80 ? `${bad.slice(0, 80)}…` : bad;
      assert.deepEqual(await noteLines(linked), [`Left out the link's shader (${shown}): it does not decode to a text; ` +
                                                `drawing with the page's own DurEdodu.glsl.`], what);
      assert.equal(await editorText(linked), shipped, what);
      assert.equal(await linked.$eval('#errors', (e) => e.textContent), '', `${what}: nothing applied`);
      assert.ok(same(await shot(linked), picture), `${what}: the picture of the page's own shader`);
      await linked.close();
    }
  });
});

describe('the editor\'s keys and Start again', () => {
  test('F5 in the editor applies its text, and the page is not loaded again', async () => {
    const { page } = await open('?paused=on');
    await page.evaluate(() => { window.sameDocument = true; });  // gone if F5 reloaded the page
    const shipped = await editorText(page);
    await setEditorText(page, shipped.replace('fragColor = applyTextureMap(vec4(litColor, 1.0));',
                                              'fragColor = vec4(0.0, 1.0, 0.0, 1.0);'));
    await page.focus('.cm-content');
    await page.keyboard.press('F5');
    await shotWhen(page, (i) => { const p = (300 * 800 + 536) * 3; return i.rgb[p] < 30 && i.rgb[p + 1] > 220; }, 'turned green');
    assert.match(await page.$eval('#errors', (e) => e.textContent), /^Shaders loaded /);
    assert.equal(await page.evaluate(() => window.sameDocument), true, 'the page was not loaded again');
    await page.close();
  });

  test('Start again keeps the panel shown or hidden as F1 left it', async () => {
    const { page } = await open('?paused=on');
    const seen = () => panelSeen(page);
    // Each round presses F1 once before Escape: the panel hidden, then shown again.
    for (const shown of [{ panel: false, line: true }, { panel: true, line: false }]) {
      await pressOnCanvas(page, 'F1');
      assert.deepEqual(await settled(seen, shown), shown, 'after F1');
      await pressOnCanvas(page, 'Escape');
      await page.waitForFunction('window.orvanelStopped === true', { timeout: kTimeout });
      await page.click('#start-again');
      await page.waitForFunction('window.orvanelStopped === false', { timeout: kTimeout });
      assert.deepEqual(await seen(), shown, 'after Start again');
      // The program runs again, and F1 still works.
      const now = await shot(page);
      await pressOnCanvas(page, 'KeyS');
      await shotWhen(page, (i) => !same(i, now), 'changed after S, started again');
      await pressOnCanvas(page, 'KeyS');
    }
    await page.close();
  });
});
