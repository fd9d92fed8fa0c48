// The page applying a shader text that is wrong on every line: the time of
// one Apply, from the click to the errors listed and marked in the editor
// (the compile in the browser's GPU process, the program's mapping of the
// errors to the file's lines, their JSON and the editor's marks), for 16 000
// and 80 000 errors in some 2 MB of text, in headless Chromium with
// SwiftShader. The time should grow with the errors, not with errors times
// text. The page echoes each line of the compiler's log to the console as a
// warning, which with the browser's tools attached (as here) costs far more
// than the rest: a second row for each count has the console's methods
// silenced, and shows what is left. Each is measured with the editor in
// view, as a text typed or pasted there is applied, and out of view, as a
// text opened or linked is (out of view the editor draws every line of a
// text it is given whole, which its marks then pass over).
//
//   ORVANEL_SITE=build-web ORVANEL_WEB_MODULES=web/node_modules node bench/PageShaderErrorsBench.mjs
import { launchBrowser, serve } from '../tests/web/site.mjs';

const site = process.env.ORVANEL_SITE;
const kTextBytes = 2 * 1024 * 1024;

const server = await serve(site);
const browser = await launchBrowser(process.env.ORVANEL_WEB_MODULES);
try {
  const page = await browser.newPage();
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction('window.orvanelReady === true && window.orvanelEditor !== undefined',
                             { timeout: 120000 });
  const rows = [];
  for (const errors of [16000, 80000]) {
    for (const quiet of [false, true]) {
      for (const inView of [true, false]) rows.push([errors, quiet, inView]);
    }
  }
  for (const [errors, quiet, inView] of rows) {
    const result = await page.evaluate(async (errors, textBytes, quiet, inView) => {
      // The editor draws and measures in the browser's frames, as for a user.
      const frames = () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      // The lighting block's dot product, which both programs compile, in
      // front of as many undeclared names, one a line, padded to the size.
      const shipped = window.orvanelEditor.state.doc.toString();
      const anchor = '        float NdotL = dot(N, l);\n';
      const pad = ' '.repeat(Math.max(0, Math.floor(textBytes / errors) - 9));
      let lines = '';
      for (let i = 0; i < errors; i++) lines += `${pad}lx${i};\n`;
      const text = shipped.replace(anchor, lines + anchor);
      const view = window.orvanelEditor;
      if (inView) document.getElementById('editor').scrollIntoView();
      else window.scrollTo(0, 0);
      await frames();
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text } });
      await frames();
      const { warn, error } = console;
      if (quiet) console.warn = console.error = () => {};
      const start = performance.now();
      document.getElementById('apply').click();
      const ms = performance.now() - start;
      Object.assign(console, { warn, error });
      const marks = window.orvanelMarks().length;
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: shipped } });
      document.getElementById('apply').click();
      return { ms, marks, bytes: text.length };
    }, errors, kTextBytes, quiet, inView);
    console.log(`PageApplyErrors/${errors}${quiet ? '/console silenced' : ''}/editor ${inView ? 'in' : 'out of'} view ` +
                `${result.ms.toFixed(0)} ms, ` +
                `${result.marks} marks, ${(result.bytes / 1048576).toFixed(2)} MB of text`);
  }
} finally {
  await browser.close();
  server.stop();
}
