// The page's weight and its time to the first frame: what a visitor waits
// for, in headless Chromium with SwiftShader.
//
// - The weight: the served page's files, the ones a load of index.html
//   fetches, each gzip-compressed (as a server sends them), and their
//   total; and the single file, orvanel.html, as it is.
// - The first frame: from the start of the navigation to the end of the
//   first frame the program draws, beside a minimal WebGL 2 page (one
//   clear and one triangle, drawn in its first animation frame) loaded in
//   the same run, alternately, each load in a fresh context (nothing
//   cached), after one unmeasured load of each; the medians of kLoads
//   loads each, and their ratio. WebGL queues draws for the GPU process,
//   and a glGetError waits until it has taken them all: Orvanel's frame
//   checks for errors after its draws, so its first frame ends once the
//   GPU process has taken them, which includes compiling the shaders for
//   the GPU (SwiftShader's machine code). The minimal page's time is given
//   both ways: as its triangle is queued, and once a getError after it has
//   returned (its shaders compiled too); the ratio against each.
//
//   node bench/PageBench.mjs   (run by make bench after the page is built)
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, serve } from '../tests/web/site.mjs';

const site = process.env.ORVANEL_SITE;
const kLoads = 11;
const kViewport = { width: 1400, height: 900 };

const minimalPage = `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>One triangle</title><link rel="icon" href="data:,"></head>
<body><canvas id="canvas" width="800" height="600"></canvas>
<script>
const gl = document.getElementById('canvas').getContext('webgl2');
function stage(type, text) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, '#version 300 es\\nprecision highp float;\\n' + text);
  gl.compileShader(shader);
  return shader;
}
const program = gl.createProgram();
gl.attachShader(program, stage(gl.VERTEX_SHADER,
  'in vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }'));
gl.attachShader(program, stage(gl.FRAGMENT_SHADER,
  'out vec4 color; void main() { color = vec4(1.0, 0.5, 0.0, 1.0); }'));
gl.linkProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-0.5, -0.5, 0.5, -0.5, 0.0, 0.5]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
requestAnimationFrame(() => {
  gl.clearColor(0, 0, 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.useProgram(program);
  gl.drawArrays(gl.TRIANGLES, 0, 3);
  window.firstFrameAt = performance.now();
  gl.getError();
  window.firstFrameTakenAt = performance.now();
});
</script></body></html>
`;

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const kB = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;

// One fresh load of the address: the time its first frame was drawn at (the
// page's own clock, from the start of the navigation), and the paths it
// fetched from the origin.
async function load(browser, address, firstFrame) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(kViewport);
    const fetched = new Set();
    const origin = new URL(address).origin;
    page.on('requestfinished', (request) => {
      const url = new URL(request.url());
      if (url.origin === origin) fetched.add(url.pathname.slice(1));
    });
    await page.goto(address);
    await page.waitForFunction(`[${firstFrame}].flat().every((t) => t !== undefined)`, { timeout: 60000 });
    const at = await page.evaluate(firstFrame);
    // What comes after the first frame belongs to the page's weight too.
    await page.waitForFunction('window.orvanelReady === true || window.firstFrameAt !== undefined',
                               { timeout: 60000 });
    await page.waitForNetworkIdle({ idleTime: 200, timeout: 60000 });
    return { at, fetched: [...fetched] };
  } finally {
    await context.close();
  }
}

const minimalSite = mkdtempSync(join(tmpdir(), 'orvanel-minimal-'));
writeFileSync(join(minimalSite, 'index.html'), minimalPage);
const server = await serve(site);
const minimalServer = await serve(minimalSite);
const browser = await launchBrowser(process.env.ORVANEL_WEB_MODULES);
const pageTimes = [];
const minimalTimes = [];
const minimalTakenTimes = [];
let pageFiles = [];
try {
  // A load of each first, unmeasured: the browser starts its GPU process.
  await load(browser, `${server.origin}/index.html`, 'window.orvanelFirstFrameAt');
  await load(browser, `${minimalServer.origin}/index.html`, 'window.firstFrameAt');
  for (let run = 0; run < kLoads; run++) {
    const page = await load(browser, `${server.origin}/index.html`, 'window.orvanelFirstFrameAt');
    pageTimes.push(page.at);
    pageFiles = page.fetched;
    const minimal = await load(browser, `${minimalServer.origin}/index.html`, '[window.firstFrameAt, window.firstFrameTakenAt]');
    minimalTimes.push(minimal.at[0]);
    minimalTakenTimes.push(minimal.at[1]);
  }
} finally {
  await browser.close();
  server.stop();
  minimalServer.stop();
  rmSync(minimalSite, { recursive: true, force: true });
}

let compressed = 0;
for (const name of pageFiles.sort()) {
  const bytes = readFileSync(join(site, name));
  const size = gzipSync(bytes, { level: 9 }).length;
  compressed += size;
  console.log(`  ${name.padEnd(14)} ${String(bytes.length).padStart(9)} bytes, ${String(size).padStart(7)} gzip-compressed`);
}
console.log(`PageWeight ${kB(compressed)} gzip-compressed, the ${pageFiles.length} files index.html fetches (aim: at most 300 kB)`);
const single = statSync(join(site, 'orvanel.html')).size;
console.log(`SingleFile orvanel.html ${(single / 1e6).toFixed(2)} MB, ${single} bytes (aim: at most 1.5 MB)`);

const list = (times) => times.map((t) => t.toFixed(0)).join(', ');
console.log(`PageFirstFrame median ${median(pageTimes).toFixed(0)} ms of ${list(pageTimes)}`);
console.log(`MinimalFirstFrame median ${median(minimalTimes).toFixed(0)} ms of ${list(minimalTimes)} (queued)`);
console.log(`MinimalFirstFrameTaken median ${median(minimalTakenTimes).toFixed(0)} ms of ${list(minimalTakenTimes)} ` +
            '(taken by the GPU process)');
console.log(`FirstFrameRatio ${(median(pageTimes) / median(minimalTimes)).toFixed(2)} against the queued triangle, ` +
            `${(median(pageTimes) / median(minimalTakenTimes)).toFixed(2)} against the taken one (aim: at most 3)`);
