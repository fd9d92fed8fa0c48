// The shader editor: its text applied through the reload, its errors
// marked, long texts, and Open, Apply, Save, Revert and F5.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { assertStillWorking, commentary, download, editorText, kTimeout, open, pressOnCanvas, same,
         setEditorText, shot, shotWhen, useSite, valueOf } from '../pageSupport.mjs';

useSite();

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

test('a broken block structure marks the line to mend, as the list names it', async () => {
  const { page } = await open('?paused=on');
  const shipped = await editorText(page);
  const lines = shipped.split('\n');
  const lastEnd = lines.lastIndexOf('#endglsl');
  const lastBegin = lines.findLastIndex((l) => l.startsWith('#beginglsl'));
  assert.ok(lastEnd > lastBegin && lastBegin >= 0, 'the shader file ends with a block');
  // [what, the text, the line marked, its message]
  const cases = [
    ['its last #endglsl missing', lines.filter((_, i) => i !== lastEnd).join('\n'), lastBegin + 1,
     /^error: the block `\w+' begun on line \d+ has no #endglsl: the file ends inside it$/],
    ['an #endglsl after the last block', `${shipped}\n#endglsl\n`, lines.length + 1, /^error: #endglsl outside a block$/],
    ['no #beginglsl at all', '// only commentary\n// and more\n', 1, /^error: no #beginglsl line: the file holds no block$/],
  ];
  for (const [what, text, line, message] of cases) {
    await setEditorText(page, text);
    await page.click('#apply');
    await page.waitForFunction(() => window.orvanelMarks().length > 0, { timeout: kTimeout });
    const marks = await page.evaluate(() => window.orvanelMarks());
    const list = await page.$eval('#errors', (e) => e.textContent);
    assert.equal(marks.length, 1, `${what}: one mark: ${JSON.stringify(marks)}`);
    assert.equal(marks[0][0], line, `${what}: marked at line ${marks[0][0]}`);
    assert.match(marks[0][1], message, what);
    assert.ok(list.split('\n').includes(`DurEdodu.glsl:${line}: ${marks[0][1]}`), `${what}: the list names it: ${list}`);
    assert.match(list, /Error on line \d+ of DurEdodu\.glsl\.[^]*still drawing with the shaders loaded before/, what);
    // A good text clears the mark before the next case.
    await setEditorText(page, shipped);
    await page.click('#apply');
    await page.waitForFunction(() => window.orvanelMarks().length === 0, { timeout: kTimeout });
  }
  await page.close();
});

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
    // A line of 2 MB is cut short for the driver, which took seconds over
    // it, and the lines after it keep their numbers: the missing ';' is met
    // at the '}' after it.
    ...[["'// ' + 'y'.repeat(2e6)", 'a comment'], ["' '.repeat(2e6)", 'blanks']].map(([line, what]) => [
      `a line of 2 MB of ${what} before a broken line`,
      `testFile.replace('fragColor = applyTextureMap(vec4(litColor, 1.0));', ${line} + '\\nfragColor = applyTextureMap(vec4(litColor, 1.0))')`,
      new RegExp(`^DurEdodu\\.glsl:${colourLine + 2}: error: [^]*still drawing with the shaders loaded before`, 'm')]),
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

test('a text the heap has no room for is not applied, and the page goes on', async () => {
  const { page } = await open('?paused=on');
  const before = await shot(page);
  const angle = await valueOf(page, 'angle');
  const long = (await editorText(page)) + ('// ' + 'x'.repeat(76) + '\n').repeat(25000);
  // A heap that finds no room for a megabyte, as one that cannot grow: the
  // page's malloc answers 0 for it (the program's own copy is not asked).
  await page.evaluate(() => {
    window.realMalloc = Module._malloc;
    Module._malloc = (size) => (size > 1e6 ? 0 : window.realMalloc(size));
  });
  await setEditorText(page, long);
  await page.click('#apply');
  await page.waitForFunction(() => document.getElementById('errors').textContent !== '', { timeout: kTimeout });
  assert.match(await page.$eval('#errors', (e) => e.textContent),
               /^The text does not fit in the page's memory; not applied, still drawing with the shaders loaded before\.$/);
  assert.ok(same(before, await shot(page)), 'the picture stays');
  assert.equal(await page.evaluate((t) => orvanelCall('orvanel_set', 'angle', t), '1'.repeat(2000000)), null);
  assert.equal(await valueOf(page, 'angle'), angle, 'nothing of the value took');
  // With room again, the same text applies.
  await page.evaluate(() => { Module._malloc = window.realMalloc; });
  await page.click('#apply');
  await page.waitForFunction(() => /^Shaders loaded /.test(document.getElementById('errors').textContent),
                             { timeout: kTimeout });
  await assertStillWorking(page, 'a text with no room');
  await page.close();
});

test('a 2 MB text of 80 000 errors is marked once a line, listed in part, and told to the console once', async () => {
  const { page, messages } = await open('?paused=on');
  const shipped = await editorText(page);
  const at = shipped.indexOf('fragColor = applyTextureMap(vec4(litColor, 1.0));');
  // Each line an error of its own, in a block that both programs hold.
  const broken = shipped.slice(0, at) + `nope; // ${'x'.repeat(17)}\n`.repeat(80000) + shipped.slice(at);
  assert.ok(broken.length > 2e6);
  const firstBroken = shipped.slice(0, at).split('\n').length;
  await setEditorText(page, broken);
  const before = messages.length;
  await page.click('#apply');
  await page.waitForFunction(() => window.orvanelMarks().length > 0, { timeout: kTimeout });
  // What laid out and drew for seconds before: a line of the console for
  // each line of the log, a mark for each program's copy of an error, the
  // whole list in the page.
  const told = messages.slice(before).filter((m) => /undeclared identifier/.test(m.text));
  assert.equal(told.length, 1, 'the console is told once');
  const marks = await page.evaluate(() => window.orvanelMarks());
  assert.equal(new Set(marks.map(([line, message]) => `${line}: ${message}`)).size, marks.length, 'no mark twice');
  assert.equal(marks.length, 1000, 'the first thousand errors are marked');
  assert.deepEqual(marks.slice(0, 2).map(([line]) => line), [firstBroken, firstBroken + 1]);
  const list = await page.$eval('#errors', (e) => e.textContent);
  assert.ok(list.length < 100000, `the list is ${list.length} characters`);
  // Counted whole, though the program sends the first few thousand only.
  const more = Number(list.match(/^… and (\d+) more errors at the file's lines$/m)?.[1]);
  assert.ok(more >= 80000 - 200, `the list counts ${more} more`);
  assert.match(list, /^… and \d+ more characters of the log \(in the browser's console\)$/m);
  assert.match(list, /still drawing with the shaders loaded before/);
  await assertStillWorking(page, '80 000 errors');
  await page.close();
});

test('closing the page asks first while the editor holds edits kept nowhere else', async () => {
  // [what is done to the editor's text, whether closing asks]
  const cases = [
    ['a click in it, nothing typed', async (page) => page.click('.cm-content'), false],
    ['a line typed', async (page) => {
      await page.click('.cm-content');
      await page.keyboard.type('// mine\n');
    }, true],
    ['a line typed, then saved', async (page) => {
      await page.click('.cm-content');
      await page.keyboard.type('// mine\n');
      await download(() => page.click('#save-text'));
    }, false],
    ['a line typed, then reverted', async (page) => {
      await page.click('.cm-content');
      await page.keyboard.type('// mine\n');
      await page.click('#revert');
    }, false],
  ];
  for (const [what, edit, asks] of cases) {
    const { page } = await open('?paused=on');
    await edit(page);
    let asked = false;
    page.on('dialog', async (dialog) => {
      asked = dialog.type() === 'beforeunload';
      await dialog.accept();
    });
    await page.close({ runBeforeUnload: true });
    const deadline = Date.now() + kTimeout;
    while (!page.isClosed() && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    assert.ok(page.isClosed(), `${what}: closed`);
    assert.equal(asked, asks, what);
  }
});
