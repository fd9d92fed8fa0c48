// The picture: wireframe without WEBGL_polygon_mode, a phone's screen, and
// F12's download.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { decodePng } from '../png.mjs';
import { assertMatches, desktop, download, kPhone, kTimeout, layout, lit, matches, open, pressOnCanvas, same,
         settled, shot, shotWhen, useSite } from '../pageSupport.mjs';

useSite();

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

// A time as the program's pictures are named by it: YYYYMMDD-HHMMSS, local.
function timeStamp(t) {
  const two = (n) => String(n).padStart(2, '0');
  return `${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
         `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}`;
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

test('the picture, its key buttons and the panel lay out within the window at every width and height', async () => {
  // Where the picture, the key buttons and the panel stand, in CSS pixels
  // from the page's top left, the page scrolled to its top.
  const boxes = (page) => page.evaluate(() => {
    scrollTo(0, 0);
    const edges = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
    return { canvas: edges(canvas), keys: [...document.querySelectorAll('#keys button')].map(edges),
             panel: edges(document.querySelector('#panel .lil-root')), pageWidth: document.documentElement.scrollWidth };
  });
  const kLandscapePhone = { ...kPhone, width: 844, height: 390 };
  // [the window; whether the panel must stand beside the picture or below it]
  const cases = [
    [kLandscapePhone, 'below'],
    [{ width: 824, height: 900 }, 'below'],
    [{ width: 1000, height: 900 }, 'below'],
    [{ width: 1259, height: 900 }, 'below'],
    [{ width: 1260, height: 900 }, 'beside'],
    [{ width: 1400, height: 500 }, 'beside'],
    [{ width: 1000, height: 480 }, 'below'],
  ];
  for (const [viewport, panelAt] of cases) {
    const { page } = await open('?paused=on', null, viewport);
    const what = `${viewport.width} × ${viewport.height}`;
    const at = await boxes(page);
    // The picture and every key button within the window, with no scrolling.
    for (const [name, box] of [['the picture', at.canvas], ...at.keys.map((k, i) => [`key button ${i + 1}`, k])]) {
      assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport.width && box.bottom <= viewport.height,
                `${what}: ${name} at ${JSON.stringify(box)}`);
    }
    assert.ok(at.pageWidth <= viewport.width, `${what}: the page is ${at.pageWidth} pixels wide`);
    // The picture as large as the window leaves room for, up to 800 × 600.
    const width = at.canvas.right - at.canvas.left;
    assert.ok(width >= Math.min(800, 0.95 * (viewport.height - 72) * 4 / 3), `${what}: the picture is ${width} pixels wide`);
    if (panelAt === 'beside') {
      assert.ok(at.panel.left >= at.canvas.right && at.panel.top <= at.canvas.top + 60, `${what}: the panel at ${JSON.stringify(at.panel)}`);
    } else {
      // Below the picture, its key buttons and the status line, and nothing else.
      const keysBottom = Math.max(...at.keys.map((k) => k.bottom));
      assert.ok(at.panel.top >= keysBottom && at.panel.top <= keysBottom + 120, `${what}: the panel at ${at.panel.top}, the keys end at ${keysBottom}`);
    }
    await page.close();
  }
});
