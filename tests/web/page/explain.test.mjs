// The probe, the comparison and the lessons on the page, against the
// desktop's.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { assertMatches, desktop, frames, kDesktop, kTimeout, lit, open, reveal, same, settled, shot, shotWhen,
         snapshot, table, useSite, valueOf } from '../pageSupport.mjs';

useSite();

describe('the probe, the comparison and the lessons, against the desktop', () => {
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

  // The point of the scene a pixel's centre shows, as the probe's value
  // names it: the shorter side of the drawing buffer spans 11 units, y up.
  function pointOf([x, y], [width, height]) {
    const unit = 11 / Math.min(width, height);
    return `@${(x + 0.5 - 0.5 * width) * unit},${(0.5 * height - y - 0.5) * unit}`;
  }

  test('a point of the scene in the link lands on that point at device pixel ratios 1 and 2', async () => {
    // The yellow sphere's centre, (1.25, 2.165) units from the eye axis.
    const [px, py] = [1.25, 2.165];
    const pairs = ['paused=on', `probe=@${px},${py}`];
    for (const ratio of [1, 2]) {
      const { page } = await open(`?${pairs.join('&')}`, null, { ...kDesktop, deviceScaleFactor: ratio });
      await page.waitForFunction((w) => canvas.width === w, { timeout: kTimeout }, 800 * ratio);
      const [width, height] = [800 * ratio, 600 * ratio];
      const unit = 11 / Math.min(width, height);
      const at = `${Math.floor(px / unit + 0.5 * width)},${Math.floor(0.5 * height - py / unit)}`;
      const shown = await pageBlock(page, at);
      assert.equal(shown[0], `Probe at ${at}: sphere 2 (yellow)`, `at ratio ${ratio}`);
      const [x, y] = shown.find((l) => l.startsWith('P = ')).match(/-?[\d.]+/g).map(Number);
      assert.ok(Math.abs(x - px) <= unit / 2 + 1e-4 && Math.abs(y - py) <= unit / 2 + 1e-4,
                `at ratio ${ratio}: P = ${x}, ${y} is not within the pixel`);
      assertSameBlock(shown, desktopBlock([...pairs.flatMap((pair) => ['--set', pair]), '--size', `${width}x${height}`]),
                      `at ratio ${ratio}`);
      // Copy link carries the point as the link gave it.
      await page.click('#copy-link');
      await page.waitForFunction(() => document.getElementById('link').textContent.length > 0);
      assert.match(await page.$eval('#link', (e) => e.textContent), /[?&]probe=@1\.25,2\.165(&|$)/, `at ratio ${ratio}`);
      await page.close();
    }
  });

  test('a click on the picture places the probe while the Explain folder is open, on the point under it', async () => {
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
      const point = pointOf(at.split(',').map(Number), [800 * ratio, 600 * ratio]);
      assert.equal(await settled(() => valueOf(page, 'probe'), point), point, `a click at ${x},${y}`);
      const shown = await pageBlock(page, at);
      assert.match(shown[0], /: sphere \d \(/, 'a sphere under the click');
      const size = `${800 * ratio}x${600 * ratio}`;
      assertSameBlock(shown, desktopBlock(['--set', 'paused=on', '--set', `probe=${point}`, '--size', size]), at);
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

  test('a lesson in the link shows in the list with its caption, and Reset takes both away', async () => {
    const { page } = await open('?preset=specular-alone&lights=2');
    const lessons = await page.evaluate(() => orvanelCall('orvanel_presets'));
    const { caption } = lessons.find((l) => l.name === 'specular-alone');
    const list = '[data-lessons] select';
    const shown = () => page.evaluate((l) => [document.querySelector(l).value,
                                              document.getElementById('lesson-caption').textContent], list);
    await page.waitForFunction((l) => document.querySelector(l).value === 'specular-alone',
                               { timeout: kTimeout, polling: 50 }, list);
    assert.deepEqual(await shown(), ['specular-alone', caption]);
    const reset = await page.evaluateHandle(() => [...document.querySelectorAll('#panel button')]
      .find((b) => b.textContent === 'Reset'));
    await reset.click();
    await page.waitForFunction((l) => document.querySelector(l).value !== 'specular-alone',
                               { timeout: kTimeout, polling: 50 }, list);
    assert.deepEqual(await shown(), ['(choose one)', '']);
    assert.equal(await valueOf(page, 'lights'), (await table(page)).find((s) => s.name === 'lights').start);
    await page.close();
  });
});

test('the divider drags on the picture, from a press on it, onto its point of the scene, and the drag places no probe', async () => {
  const { page } = await open('?paused=on&compare=shading');
  await reveal(page, 'probe');  // a click on the picture would place the probe now
  const box = await (await page.$('#canvas')).boundingBox();
  const [width, height] = await page.evaluate(() => [canvas.width, canvas.height]);
  const y = box.y + box.height / 2;
  // [where the press lands and where the pointer goes, as fractions of the
  // width; the divider's column after it; whether the probe is placed then]
  const cases = [
    [0.5, 0.3, 240, false],
    [0.3, 0.75, 600, false],
    [0.75, 0.99, 760, false],  // held to 0.95 of the width
    [0.6, 0.2, 760, true],     // a press away from it is a click on the picture
  ];
  for (const [from, to, column, placed] of cases) {
    const where = `from ${from} to ${to}`;
    await page.mouse.move(box.x + from * box.width + 0.5, y);
    await page.mouse.down();
    await page.mouse.move(box.x + (from + to) / 2 * box.width + 0.5, y);
    await page.mouse.move(box.x + to * box.width + 0.5, y);
    await page.mouse.up();
    // The point of the scene the column's centre shows: 11 units span the height.
    const x = (column + 0.5 - width / 2) * 11 / Math.min(width, height);
    const reached = await settled(() => valueOf(page, 'compare.at'), `@${x}`);
    assert.ok(reached.startsWith('@') && Math.abs(Number(reached.slice(1)) - x) < 1e-9, `${where}: the divider at ${reached}`);
    const drawn = await page.evaluate((w, h) => orvanelCall('orvanel_divider_column', w, h), width, height);
    assert.equal(drawn, column, `${where}: the divider drawn`);
    await frames(page, 3);
    assert.equal(await valueOf(page, 'probe') !== 'off', placed, `${where}: the probe`);
  }
  // Copy link carries the point the divider stands on.
  await page.click('#copy-link');
  await page.waitForFunction(() => document.getElementById('link').textContent.length > 0);
  assert.match(await page.$eval('#link', (e) => e.textContent), /[?&]compare\.at=@[-\d.]+(&|$)/);
  await page.close();
});
