// The lil-gui panel over the settings table: its folders and controls, its
// sliders and boxes, and the panel following the program.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { assertMatches, desktop, frames, kTimeout, noteLines, open, pressOnCanvas, reveal, same, settled, shot,
         shotWhen, table, typeInto, useSite, valueOf } from '../pageSupport.mjs';

useSite();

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

test('a value refused in a panel field goes back to the program\'s value, and the field says why', async () => {
  const { page } = await open('?paused=on');
  const why = (name) => page.$eval(`[data-setting="${name}"]`, (e) => {
    const next = e.nextElementSibling;
    return next?.classList.contains('refused') && !next.hidden ? next.textContent : '';
  });
  const shown = (name) => page.$eval(`[data-setting="${name}"] input`, (e) => e.value);
  // [setting, typed, the value then held, what the field says beside it]
  const cases = [
    ['light1.attenuation', '1,abc', '1,0,0', 'Not taken: bad value for light1.attenuation: it takes X,Y,Z each 0..1000'],
    ['light1.attenuation', '1, 0.5, 0', '1,0.5,0', ''],
    ['light1.attenuation', '1,2', '1,0.5,0', 'Not taken: bad value for light1.attenuation: it takes X,Y,Z each 0..1000'],
    ['probe', '300, 300', '300,300', ''],
    ['probe', 'here', '300,300', 'Not taken: bad value for probe: it takes off|X,Y each 0..16384|@X,Y each -16384..16384'],
    ['probe', 'OFF', 'off', ''],
  ];
  for (const [name, typed, held, says] of cases) {
    await typeInto(page, name, typed);
    assert.equal(await settled(() => why(name), says), says, `${name}=${typed}: beside the field`);
    assert.equal(await valueOf(page, name), held, `${name}=${typed}: the program's value`);
    assert.equal(await settled(() => shown(name), held), held, `${name}=${typed}: the field shows the program's value`);
  }
  // Said beside the field, and nowhere else.
  assert.equal(await page.$eval('#notes', (e) => e.textContent), '');
  await page.close();
});

test('an address\'s values are read as a person writes them, in any case and with blanks after commas', async () => {
  const { page } = await open('?paused=on&shading=Phong&specular=OFF&light1.attenuation=1,%200.25,%200&compare=HalfWay');
  const values = {};
  for (const name of ['shading', 'specular', 'light1.attenuation', 'compare']) values[name] = await valueOf(page, name);
  assert.deepEqual(values, { shading: 'phong', specular: 'off', 'light1.attenuation': '1,0.25,0', compare: 'halfway' });
  assert.equal(await page.$eval('#notes', (e) => e.textContent), '');
  await page.close();
});

test('the Explain folder holds the legend of the probe\'s arrows', async () => {
  const { page } = await open('?paused=on&probe=536,300');
  const legend = await page.evaluate(() => {
    const e = document.getElementById('arrows-legend');
    const folder = e?.closest('.lil-gui');
    return e ? { text: e.textContent, folder: folder.querySelector(':scope > .lil-title').textContent } : null;
  });
  assert.ok(legend, 'a legend');
  assert.equal(legend.folder, 'Explain');
  for (const arrow of ['N normal', 'V viewer', 'R reflected', 'H halfway', 'L in its light\'s colour']) {
    assert.ok(legend.text.includes(arrow), `names ${arrow}: ${legend.text}`);
  }
  await page.close();
});

// A switch whose words are not on and off writes its own: window.scale is
// read from the address and set by its box, and the line beneath its box
// says the page leaves the scale to the browser.
test('window.scale is accepted, its box writes auto and 1, and its help names the browser', async () => {
  const { page } = await open('?paused=on&window.scale=auto');
  assert.equal(await valueOf(page, 'window.scale'), 'auto', 'read from the address');
  const box = await reveal(page, 'window.scale');
  assert.equal(await page.$eval(box, (e) => e.checked), true, 'the box shows auto');
  const help = await page.$eval('[data-setting="window.scale"] + .help', (e) => e.textContent);
  assert.match(help, /browser/);
  await page.click(box);
  assert.equal(await settled(() => valueOf(page, 'window.scale'), '1'), '1', 'the box cleared');
  await page.click(box);
  assert.equal(await settled(() => valueOf(page, 'window.scale'), 'auto'), 'auto', 'the box ticked');
  assert.equal(await page.$$eval('.refused:not([hidden])', (e) => e.length), 0, 'nothing refused');
  await page.close();
});

// The panel follows the program, which it reads through the functions the
// page calls.
describe('the page follows the program through one bridge', () => {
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
});
