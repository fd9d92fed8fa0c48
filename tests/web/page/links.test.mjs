// Links and addresses: a state in a link, bad pairs and their notes, long
// addresses, a lesson in a link, and a shader in a link.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { deflateRawSync } from 'node:zlib';
import { assertMatches, assertStillWorking, copiedShaderLink, desktop, editorText, kTimeout, noteLines, open, openAt, same,
         setEditorText, shot, shotWhen, useSite, valueOf, wholeTable } from '../pageSupport.mjs';

useSite();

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

test('the lessons of a single shape and of the orbit camera open in the desktop\'s --preset pictures', async () => {
  for (const name of ['spot-on-one-quad', 'cube-face-vs-smooth-normals', 'local-viewer-turning',
                      'flat-vs-gouraud-vs-phong']) {
    const { page } = await open(`?preset=${name}`);
    assertMatches(await shot(page), desktop(['--preset', name]), name);
    await page.close();
  }
});

// The page at an address whose query is made in the page, before its
// script reads it: Python's server takes request lines of at most 64 kB.
async function openMade(makeQuery) {
  return open('', `history.replaceState(null, '', location.pathname + (${makeQuery}));`);
}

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

// The editor's text carried in a link's fragment, and a fragment that is
// no such text.
describe('a shader in a link', () => {
  const kGreen = ['fragColor = applyTextureMap(vec4(litColor, 1.0));', 'fragColor = vec4(0.0, 1.0, 0.0, 1.0);'];
  const greenAt = (i) => { const p = (300 * 800 + 536) * 3; return i.rgb[p] < 30 && i.rgb[p + 1] > 220; };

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

describe('a shader link\'s limits', () => {
  const linkOf = (text) => `?paused=on#shader=${deflateRawSync(Buffer.from(text)).toString('base64url')}`;

  test('a link that inflates past 64 MiB is refused, and the page keeps its own shader', async () => {
    const { page: plain } = await open('?paused=on');
    const shipped = await editorText(plain);
    await plain.close();
    // 96 MiB of commentary, deflated to about 100 kB: refused as it inflates.
    const { page } = await open(linkOf(`// ${' '.repeat(96 * 1024 * 1024)}\n`));
    assert.deepEqual(await noteLines(page), ['Left out the link\'s shader: it inflates past 64 MiB, the limit of the ' +
                                            'shader file; drawing with the page\'s own DurEdodu.glsl.']);
    assert.equal(await editorText(page), shipped);
    assert.equal(await page.$eval('#errors', (e) => e.textContent), '', 'nothing applied');
    await page.close();
  });

  test('a link\'s text that the program refuses is not said to be applied', async () => {
    const { page: plain } = await open('?paused=on');
    // A missing ';', which the compiler refuses.
    const broken = (await editorText(plain)).replace('fragColor = applyTextureMap(vec4(litColor, 1.0));',
                                                     'fragColor = applyTextureMap(vec4(litColor, 1.0))');
    await plain.close();
    // [the link's text, what the editor's status says of it]
    const cases = [[broken, /^The link's shader is in the editor; the program refused it/]];
    for (const [text, says] of cases) {
      const { page } = await open(linkOf(text));
      assert.equal(await editorText(page), text);
      const status = await page.$eval('#editor-status', (e) => e.textContent);
      assert.match(status, says);
      assert.doesNotMatch(status, /applied/);
      assert.match(await page.$eval('#errors', (e) => e.textContent), /still drawing with the shaders loaded before/);
      await page.close();
    }
  });

  test('Copy link with shader says so in a few words, and refuses a link longer than a browser takes', async () => {
    const { page } = await open('?paused=on');
    const shipped = await editorText(page);
    const link = await copiedShaderLink(page);
    const shown = await page.$eval('#link', (e) => ({ text: e.textContent, lines: e.getClientRects().length,
                                                     height: e.getBoundingClientRect().height }));
    assert.ok(shown.text.length < 80, `the page shows ${shown.text.length} characters: ${shown.text.slice(0, 200)}`);
    assert.match(shown.text, /^Copied the link with the shader \(\d+\.\d kB\)\.$/);
    assert.ok(shown.height < 40, `the confirmation is ${shown.height} pixels high`);
    assert.ok(link.href.length > 1000);
    // Random letters deflate to no less than three quarters: 3 MB of them
    // make a link longer than Chromium's 2 MiB.
    const noise = await page.evaluate(() => {
      const letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789';
      let line = '';
      const lines = [];
      for (let i = 0; i < 3e6; i++) {
        line += letters[Math.floor(Math.random() * letters.length)];
        if (line.length === 76) { lines.push(`// ${line}\n`); line = ''; }
      }
      return lines.join('');
    });
    await setEditorText(page, shipped + noise);
    await page.click('#copy-shader-link');
    await page.waitForFunction(() => /^Not copied/.test(document.getElementById('link').textContent), { timeout: kTimeout });
    assert.match(await page.$eval('#link', (e) => e.textContent),
                 /^Not copied: the link with this shader would be \d+\.\d MB long, longer than a browser takes \(2 MB\)\. Save the text as a file instead\.$/);
    assert.equal(await page.$('#link a'), null);
    await page.close();
  });
});
