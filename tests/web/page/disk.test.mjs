// The page opened from disk, as a copy mailed or carried on a stick is.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { assertNothingOffered, browser, differing, editorText, kEdgePixels, kTimeout, lit, open, openAt, pressOnCanvas, same, shot,
         shotWhen, useSite } from '../pageSupport.mjs';

useSite();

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
    await assertNothingOffered(page);
    await page.close();
  });
});
