// The shapes and the orbit camera on the page: the orbit's gestures by
// mouse and by touch (the DevTools protocol's touch events), read back
// through the camera's settings and seen in the picture, links that carry a
// shape, a floor and a view, and the report's word on the gestures.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { assertMatches, desktop, frames, kDesktop, kTimeout, lit, open, reveal, same, shot, shotWhen,
         useSite, valueOf } from '../pageSupport.mjs';

useSite();

// The camera's settings as numbers: yaw, pitch, distance and the target's
// x, y, z.
async function cameraOf(page) {
  const [yaw, pitch, distance, target] = await page.evaluate(() => ['camera.yaw', 'camera.pitch', 'camera.distance',
    'camera.target'].map((n) => orvanelCall('orvanel_get', n)));
  const [x, y, z] = target.split(',').map(Number);
  return { yaw: Number(yaw), pitch: Number(pitch), distance: Number(distance), x, y, z };
}

// The lit pixels' middle and the height of the rows they take.
function extent(image) {
  let n = 0, sumX = 0, sumY = 0, top = image.height, bottom = -1;
  for (let y = 0; y < image.height; y++) {
    for (let x = 0; x < image.width; x++) {
      const k = 3 * (y * image.width + x);
      if (image.rgb[k] + image.rgb[k + 1] + image.rgb[k + 2] <= 60) continue;
      n++;
      sumX += x;
      sumY += y;
      top = Math.min(top, y);
      bottom = Math.max(bottom, y);
    }
  }
  return { x: sumX / n, y: sumY / n, height: bottom - top + 1 };
}

// The camera's settings as wanted, each within a rounding of it.
function assertCamera(now, wanted, what) {
  for (const key of Object.keys(wanted)) {
    assert.ok(Math.abs(now[key] - wanted[key]) < 1e-6, `${what}: ${key} ${now[key]}, not ${wanted[key]}`);
  }
}

const kStart = { yaw: 0, pitch: 30, distance: 12, x: 0, y: 0, z: 0 };
const kOrbit = '?camera=orbit&paused=on';

// The picture once the camera's settings stop moving from the ones before.
async function shotAfter(page, before) {
  await page.waitForFunction((b) => orvanelCall('orvanel_get', 'camera.yaw') !== b.yaw ||
    orvanelCall('orvanel_get', 'camera.pitch') !== b.pitch ||
    orvanelCall('orvanel_get', 'camera.distance') !== b.distance ||
    orvanelCall('orvanel_get', 'camera.target') !== b.target, { timeout: kTimeout, polling: 50 }, before);
  await frames(page, 3);
  return shot(page);
}
const settingsNow = (page) => page.evaluate(() => Object.fromEntries(['yaw', 'pitch', 'distance', 'target']
  .map((n) => [n, orvanelCall('orvanel_get', `camera.${n}`)])));

describe('the orbit\'s gestures on the page', () => {
  test('a mouse drags, pans and wheels the orbit as the desktop\'s does, and a double-click returns', async () => {
    const unitAt12 = 2 * 12 * Math.tan(20 * Math.PI / 180) / 600;  // scene units per pixel at the target
    // [what, the gesture on the canvas from its middle, in CSS pixels (one
    // to each of the buffer's at this size), the camera after it, how the
    // picture moved]
    const cases = [
      ['a left drag right turns the near side right', { dx: 100, dy: 0 }, { ...kStart, yaw: -40 },
        (a, b) => assert.ok(!same(a.image, b.image), 'the picture turned')],
      ['a left drag down raises the eye', { dx: 0, dy: 50 }, { ...kStart, pitch: 50 },
        (a, b) => assert.ok(b.extent.height > a.extent.height, `the ring seen more from above: ${a.extent.height} to ${b.extent.height} rows`)],
      ['a right drag pans the scene with the pointer', { dx: 100, dy: 0, button: 'right' }, { ...kStart, x: -100 * unitAt12 },
        (a, b) => assert.ok(b.extent.x > a.extent.x + 50, `the scene moved right: ${a.extent.x} to ${b.extent.x}`)],
      ['so does a drag with Shift', { dx: -100, dy: 0, shift: true }, { ...kStart, x: 100 * unitAt12 },
        (a, b) => assert.ok(b.extent.x < a.extent.x - 50, `the scene moved left: ${a.extent.x} to ${b.extent.x}`)],
      ['a wheel notch away brings the eye a tenth nearer', { wheel: -100 }, { ...kStart, distance: 10.8 },
        (a, b) => assert.ok(lit(b.image) > lit(a.image), 'the scene drawn larger')],
      ['and stops at the near bound', { wheel: -5000 }, { ...kStart, distance: 4 },
        (a, b) => assert.ok(lit(b.image) > lit(a.image), 'the scene drawn larger')],
    ];
    const { page } = await open(kOrbit);
    const box = await (await page.$('#canvas')).boundingBox();
    const [cx, cy] = [box.x + box.width / 2, box.y + box.height / 2];
    await page.evaluate(() => window.addEventListener('wheel', (e) => { window.wheelKept = e.defaultPrevented; }));
    await frames(page, 3);
    const start = { image: await shot(page) };
    start.extent = extent(start.image);
    for (const [what, gesture, camera, moved] of cases) {
      const before = await settingsNow(page);
      await page.mouse.move(cx, cy);
      if (gesture.wheel) {
        await page.mouse.wheel({ deltaY: gesture.wheel });
      } else {
        if (gesture.shift) await page.keyboard.down('Shift');
        await page.mouse.down({ button: gesture.button ?? 'left' });
        await page.mouse.move(cx + gesture.dx / 2, cy + gesture.dy / 2);
        await page.mouse.move(cx + gesture.dx, cy + gesture.dy);
        await page.mouse.up({ button: gesture.button ?? 'left' });
        if (gesture.shift) await page.keyboard.up('Shift');
      }
      const image = await shotAfter(page, before);
      assertCamera(await cameraOf(page), camera, what);
      moved(start, { image, extent: extent(image) });
      if (gesture.wheel) assert.equal(await page.evaluate(() => window.wheelKept), true, `${what}: the page not scrolled`);
      // A double-click returns to the start, and to its picture.
      const moving = await settingsNow(page);
      await page.mouse.click(cx, cy, { count: 2 });
      await shotAfter(page, moving);
      assert.deepEqual(await cameraOf(page), kStart, `${what}: a double-click returns`);
      assertMatches(await shot(page), start.image, `${what}: back at the start`);
    }
    // No button's drag places the probe; a click without motion does.
    await reveal(page, 'probe');
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    await page.mouse.move(cx + 40, cy);
    await page.mouse.up();
    await frames(page, 3);
    assert.equal(await valueOf(page, 'probe'), 'off', 'a drag places no probe');
    await page.mouse.click(cx, cy);
    await page.waitForFunction(() => orvanelCall('orvanel_get', 'probe') !== 'off', { timeout: kTimeout, polling: 50 });
    // The click gave the picture the focus, for the keys.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas', 'the picture has the focus');
    await page.close();
  });

  test('the top view leaves the mouse\'s drags and the wheel alone', async () => {
    const { page } = await open('?paused=on');
    const box = await (await page.$('#canvas')).boundingBox();
    const [cx, cy] = [box.x + box.width / 2, box.y + box.height / 2];
    await page.evaluate(() => window.addEventListener('wheel', (e) => { window.wheelKept = e.defaultPrevented; }));
    const before = await shot(page);
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    await page.mouse.move(cx + 100, cy + 50);
    await page.mouse.up();
    await page.mouse.wheel({ deltaY: -100 });
    await frames(page, 5);
    assert.equal(await page.evaluate(() => window.wheelKept), false, 'the wheel scrolls the page as before');
    assert.deepEqual(await cameraOf(page), kStart, 'the orbit\'s settings untouched');
    assert.ok(same(await shot(page), before), 'the picture as it was');
    assert.equal(await page.$eval('#canvas', (c) => c.style.touchAction), 'pan-y pinch-zoom', 'a finger still scrolls');
    await page.close();
  });

  test('one finger turns, two pinch to dolly and move together to pan, a tap places the probe', async () => {
    // [what, each finger's path as [from, to] in CSS pixels from the
    // canvas's middle, the camera after it]; the window's device pixels
    // are two to each CSS pixel, as on a tablet.
    const viewport = { ...kDesktop, deviceScaleFactor: 2, hasTouch: true };
    const unitAt6 = 2 * 6 * Math.tan(20 * Math.PI / 180) / 1200;
    const cases = [
      ['one finger right turns the near side right', [[[0, 0], [50, 0]]], { ...kStart, yaw: -40 }],
      ['one finger down raises the eye', [[[0, 0], [0, 25]]], { ...kStart, pitch: 50 }],
      ['two fingers twice as far apart bring the eye twice as near', [[[-20, 0], [-40, 0]], [[20, 0], [40, 0]]],
        { ...kStart, distance: 6 }],
      ['two fingers moving together pan, at the nearer view\'s scale', [[[-20, 0], [-10, 0]], [[20, 0], [70, 0]]],
        { ...kStart, distance: 6, x: -2 * 30 * unitAt6 }],
      ['two fingers closer together take the eye away', [[[-40, 0], [-20, 0]], [[40, 0], [20, 0]]],
        { ...kStart, distance: 24 }],
    ];
    const { page } = await open(kOrbit, null, viewport);
    await page.waitForFunction(() => canvas.width === 1600, { timeout: kTimeout });
    assert.equal(await page.$eval('#canvas', (c) => c.style.touchAction), 'none', 'the orbit takes every motion');
    const box = await (await page.$('#canvas')).boundingBox();
    const [cx, cy] = [box.x + box.width / 2, box.y + box.height / 2];
    const session = await page.target().createCDPSession();
    const touch = (type, points) => session.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y], id) => ({ x: cx + x, y: cy + y, id })),
    });
    // The fingers go down one after the other, as hands put them, move in
    // steps and come up together.
    async function fingers(paths) {
      const at = (t) => paths.map(([[x0, y0], [x1, y1]]) => [x0 + (x1 - x0) * t, y0 + (y1 - y0) * t]);
      for (let k = 1; k <= paths.length; k++) await touch('touchStart', at(0).slice(0, k));
      for (const t of [0.25, 0.5, 0.75, 1]) await touch('touchMove', at(t));
      await touch('touchEnd', []);
    }
    await frames(page, 3);
    const start = await shot(page);
    for (const [what, paths, camera] of cases) {
      const before = await settingsNow(page);
      await fingers(paths);
      const image = await shotAfter(page, before);
      assertCamera(await cameraOf(page), camera, what);
      assert.ok(!same(image, start), `${what}: the picture changed`);
      if (camera.distance !== kStart.distance) {
        assert.equal(lit(image) > lit(start), camera.distance < kStart.distance, `${what}: the scene drawn nearer or further`);
      }
      await page.evaluate(() => ['camera.yaw=0', 'camera.pitch=30', 'camera.distance=12', 'camera.target=0,0,0']
        .forEach((pair) => orvanelCall('orvanel_set', ...pair.split('='))));
      await shotWhen(page, (i) => same(i, start), `returned to the start after ${what}`);
    }
    // A finger's drag places no probe; a tap does.
    await reveal(page, 'probe');
    await fingers([[[0, 0], [40, 0]]]);
    await frames(page, 3);
    assert.equal(await valueOf(page, 'probe'), 'off', 'a drag places no probe');
    await fingers([[[0, 0], [0, 0]]]);
    await page.waitForFunction(() => orvanelCall('orvanel_get', 'probe') !== 'off', { timeout: kTimeout, polling: 50 });
    await session.detach();
    await page.close();
  });

  test('a finger on the divider moves the divider, not the orbit', async () => {
    const { page } = await open(`${kOrbit}&compare=shading`, null, { ...kDesktop, hasTouch: true });
    const box = await (await page.$('#canvas')).boundingBox();
    const session = await page.target().createCDPSession();
    const y = box.y + box.height / 2;
    const touch = (type, x) => session.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: box.x + x * box.width + 0.5, y, id: 0 }],
    });
    const before = await valueOf(page, 'compare.at');
    await touch('touchStart', 0.5);
    await touch('touchMove', 0.4);
    await touch('touchMove', 0.3);
    await touch('touchEnd');
    await page.waitForFunction((b) => orvanelCall('orvanel_get', 'compare.at') !== b, { timeout: kTimeout, polling: 50 },
                               before);
    assert.deepEqual(await cameraOf(page), kStart, 'the orbit untouched');
    await session.detach();
    await page.close();
  });
});

test('a link with a shape, a floor and a view draws the desktop\'s scene for them', async () => {
  const cases = [
    ['camera=orbit', 'paused=on'],
    ['shape=cube', 'floor=on', 'camera=orbit', 'camera.yaw=35', 'camera.pitch=40', 'camera.distance=9', 'paused=on'],
    ['shape=torus', 'camera=orbit', 'camera.target=1,0,0.5', 'camera.pitch=60', 'paused=on'],
    ['shape=plane', 'floor=on', 'paused=on'],
  ];
  for (const pairs of cases) {
    const { page, messages } = await open(`?${pairs.join('&')}`);
    await frames(page, 3);
    assertMatches(await shot(page), desktop(pairs.flatMap((pair) => ['--set', pair])), pairs.join('&'));
    assert.deepEqual(messages.filter((m) => m.type === 'error'), [], pairs.join('&'));
    await page.close();
  }
});

test('the report tells the orbit\'s gestures after the keys', async () => {
  const { page } = await open();
  const report = await page.$eval('#report', (e) => e.textContent);
  const keys = report.lastIndexOf("Press 'F12' on the picture");
  const gestures = report.indexOf('With camera=orbit, drag the picture to turn the view');
  assert.ok(keys >= 0 && gestures > keys, 'the gestures after the page\'s keys');
  for (const word of ['right button or Shift', 'wheel', 'double-click', 'one finger turns', 'two pinch']) {
    assert.ok(report.slice(gestures).split('\n')[0].includes(word), word);
  }
  await page.close();
});
