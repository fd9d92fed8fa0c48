// The program's keys on the page: on the canvas, as the buttons under the
// picture, F1 and the panel, Tab leaving the canvas, Escape and Start again.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { assertMatches, desktop, editorText, frames, kPhone, kTimeout, layout, lit, open, panelSeen, pressOnCanvas,
         same, setEditorText, settled, shot, shotWhen, useSite, valueOf } from '../pageSupport.mjs';

useSite();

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

test('a key on the canvas goes by the letter its layout types, by its place only for a letter beyond ASCII', async () => {
  const { page } = await open('?paused=on');
  const watched = ['ambient', 'wireframe', 'mesh.slices', 'emissive'];
  const read = async () => Object.fromEntries(await Promise.all(watched.map(async (n) => [n, await valueOf(page, n)])));
  // What a keyboard's key sends: what it types and where it lies.
  const cases = [
    { layout: 'AZERTY', key: 'a', code: 'KeyQ', changes: 'ambient' },
    { layout: 'AZERTY', key: 'q', code: 'KeyA', changes: null },
    { layout: 'AZERTY', key: 'w', code: 'KeyZ', changes: 'wireframe' },
    { layout: 'AZERTY', key: 'z', code: 'KeyW', changes: null },
    { layout: 'AZERTY', key: 'm', code: 'Semicolon', changes: 'mesh.slices' },
    { layout: 'AZERTY', key: ',', code: 'KeyM', changes: null },
    { layout: 'AZERTY with Shift', key: 'A', code: 'KeyQ', changes: 'ambient' },
    { layout: 'AZERTY', key: 'é', code: 'Digit2', changes: null },
    { layout: 'Russian', key: 'ф', code: 'KeyA', changes: 'ambient' },
    { layout: 'Greek', key: 'ε', code: 'KeyE', changes: 'emissive' },
    { layout: 'US', key: 'x', code: 'KeyX', changes: null },
    { layout: 'US', key: 'e', code: 'KeyE', changes: 'emissive' },
  ];
  for (const c of cases) {
    const before = await read();
    await page.evaluate(({ key, code }) => document.getElementById('canvas').dispatchEvent(
      new KeyboardEvent('keydown', { key, code, bubbles: true, cancelable: true })), c);
    const after = await read();
    const changed = watched.filter((n) => after[n] !== before[n]);
    assert.deepEqual(changed, c.changes ? [c.changes] : [], `${c.layout}: ${c.key} at ${c.code}`);
  }
  await page.close();
});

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

test('the buttons under the picture are the program\'s letter keys, and a tap on S does what S does', async () => {
  const { page } = await open('?paused=on', null, kPhone);
  const keys = await page.evaluate(() => orvanelCall('orvanel_keys'));
  const letters = keys.filter((k) => /^[A-Z]$/.test(k.name)).map((k) => k.name).sort();
  const buttons = await page.$$eval('#keys button', (list) => list.map((b) => b.dataset.key));
  assert.deepEqual(buttons.filter((k) => k !== 'F12').sort(), letters);
  assert.ok(buttons.includes('F12'), 'Save picture presses F12');
  // In the key guide's order, each showing its letter and named by what it does.
  const shown = await page.$$eval('#keys button', (list) => list.map((b) => [b.textContent, b.getAttribute('aria-label')]));
  assert.deepEqual(shown, [['P', 'P: Phong or Gouraud shading'], ['E', 'E: emissive light'], ['A', 'A: ambient light'],
                           ['D', 'D: diffuse light'], ['S', 'S: specular light'], ['L', 'L: directional or positional light'],
                           ['V', 'V: local viewer'], ['W', 'W: wireframe'], ['M', 'M: sphere resolution'],
                           ['R', 'R: pause or run the light'], ['Save picture', null]]);
  const { buffer } = await layout(page);
  const before = await shotWhen(page, (i) => i.width === buffer[0] && lit(i) > 0, 'was drawn at the buffer\'s size');
  await page.tap('#keys [data-key="S"]');
  const after = await shotWhen(page, (i) => !same(i, before), 'changed after a tap on S');
  assertMatches(after, desktop(['--set', 'paused=on', '--keys', '1:S', '--size', `${buffer[0]}x${buffer[1]}`]), 'a tap on S');
  await page.close();
});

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

test('Ctrl with S, P or A is the browser\'s, not the program\'s letter', async () => {
  const { page } = await open('?paused=on');
  await page.evaluate(() => {
    window.keptFromTheBrowser = [];
    addEventListener('keydown', (e) => { if (e.ctrlKey && e.defaultPrevented) window.keptFromTheBrowser.push(e.code); });
  });
  // [key, the setting its letter alone would change]
  const cases = [['KeyS', 'specular'], ['KeyP', 'shading'], ['KeyA', 'ambient']];
  for (const [key, setting] of cases) {
    const before = await valueOf(page, setting);
    await page.focus('#canvas');
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
    await frames(page, 3);
    assert.equal(await valueOf(page, setting), before, `Ctrl+${key.slice(3)} left ${setting} alone`);
  }
  assert.deepEqual(await page.evaluate(() => window.keptFromTheBrowser), []);
  // The letter alone is still the program's.
  const before = await valueOf(page, 'specular');
  await pressOnCanvas(page, 'KeyS');
  assert.notEqual(await settled(() => valueOf(page, 'specular'), before === 'on' ? 'off' : 'on'), before);
  await page.close();
});

test('after Escape the canvas\'s keys do nothing until Start again', async () => {
  const { page } = await open('?paused=on');
  await pressOnCanvas(page, 'Escape');
  await page.waitForFunction('window.orvanelStopped === true', { timeout: kTimeout });
  const values = () => Promise.all(['specular', 'shading', 'wireframe', 'mesh.slices'].map((n) => valueOf(page, n)));
  const before = await values();
  for (const key of ['KeyS', 'KeyP', 'KeyW', 'KeyM']) await pressOnCanvas(page, key);
  await frames(page, 3);
  assert.deepEqual(await values(), before);
  await page.click('#start-again');
  await pressOnCanvas(page, 'KeyS');
  assert.equal(await settled(() => valueOf(page, 'specular'), 'off'), 'off', 'S works after Start again');
  await page.close();
});

test('a key button leaves the focus on the picture, where the keyboard goes on working', async () => {
  const { page } = await open('?paused=on');
  await page.click('#keys [data-key="S"]');
  assert.equal(await settled(() => valueOf(page, 'specular'), 'off'), 'off');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
  await page.keyboard.press('KeyS');
  assert.equal(await settled(() => valueOf(page, 'specular'), 'on'), 'on', 'the next key reached the program');
  await page.close();
});

test('the page\'s key guide names F1, F5 and F12, and no GLEW version', async () => {
  const { page } = await open('?paused=on');
  const report = await page.$eval('#report', (e) => e.textContent);
  for (const key of ['F1', 'F5', 'F12']) assert.match(report, new RegExp(`^Press '${key}' on the picture to `, 'm'), key);
  assert.doesNotMatch(report, /GLEW/);
  // Still the program's report and guide around them, each line once.
  assert.match(report, /^Renderer: /);
  assert.ok(report.includes("Press 'W' key (Wireframe) to toggle wireframe mode.\n"));
  const lines = report.trimEnd().split('\n');
  assert.equal(new Set(lines).size, lines.length, report);
  await page.close();
});

test('on a touch screen the status line speaks of taps, with a mouse of clicks', async () => {
  // [viewport, what the line says]
  const cases = [[kPhone, /^Tap /], [undefined, /^Click the picture/]];
  for (const [viewport, says] of cases) {
    const { page } = await open('?paused=on', null, viewport);
    const line = await page.$eval('#status', (e) => e.textContent);
    assert.match(line, says);
    assert.equal(/\bkeys?\b/i.test(line), viewport !== kPhone, line);
    await page.close();
  }
});
