// The page's weight and its time to the first frame: what a visitor waits
// for, in headless Chromium.
//
// - The weight: the served page's files, the ones a load of index.html
//   fetches, each gzip-compressed (as a server sends them), and their
//   total; and the single file, orvanel.html, as it is.
// - The first frame: from the start of the navigation to the moment a pixel
//   of the first frame has been read back (which waits until the GPU
//   process has drawn it), for the served page, the single file (served
//   too), the floor (bench/FloorPage.mjs: a plain page that fetches the
//   shader file and draws the same first frame with the same texts and
//   buffers) and a minimal WebGL 2 page (one triangle), kLoads fresh loads
//   of each (a context of its own, nothing cached), taken in turn in an
//   order that rotates each round, after one unmeasured load of each; the
//   medians, and the two pages' ratios to the floor. Once under the flags
//   the page's tests use (SwiftShader), once under Chromium's default
//   flags. Before the loads the floor's picture is compared with Orvanel's
//   first frame, pixel by pixel.
//
// With ORVANEL_SITE_BEFORE naming another build of the site (an older one),
// its served page and single file are loaded in the same rounds too, as
// "served before" and "single before": a change measured against the build
// before it under the same load, and not against figures of another run.
//
//   node bench/PageBench.mjs   (run by make bench after the page is built)
import { copyFileSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { kSoftwareWebGl, launchBrowser, serve } from '../tests/web/site.mjs';
import { floorPage, kMarkOrvanel, minimalPage, recordFirstFrame } from './FloorPage.mjs';

const site = process.env.ORVANEL_SITE;
const siteBefore = process.env.ORVANEL_SITE_BEFORE;
// ORVANEL_PAGE_LOADS sets another count, for a quick look.
const kLoads = Number(process.env.ORVANEL_PAGE_LOADS ?? 25);
const kViewport = { width: 1400, height: 900 };
const kShaderFile = 'DurEdodu.glsl';
const kFlagSets = [['SwiftShader', kSoftwareWebGl], ['default flags', []]];

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const kB = (bytes) => `${(bytes / 1000).toFixed(1)} kB`;

// One fresh load of the address, marked: the time its first frame was read
// back at (the page's own clock, from the start of the navigation), what
// the scripts given ran before the page's own left (the recorded scene, the
// whole picture), and with weigh the paths it fetched from the origin by
// the time the page was ready and the network quiet.
async function load(browser, address, { scripts = [], weigh = false } = {}) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(kViewport);
    for (const script of scripts) await page.evaluateOnNewDocument(script);
    const fetched = new Set();
    const origin = new URL(address).origin;
    page.on('requestfinished', (request) => {
      const url = new URL(request.url());
      if (url.origin === origin) fetched.add(url.pathname.slice(1));
    });
    await page.goto(address);
    await page.waitForFunction('window.benchFirstFrameAt !== undefined', { timeout: 60000 });
    const result = await page.evaluate(() => ({ at: window.benchFirstFrameAt, picture: window.benchPicture,
                                                scene: window.benchScene }));
    if (weigh) {
      // What comes after the first frame belongs to the page's weight too.
      await page.waitForFunction('window.orvanelReady === true', { timeout: 60000 });
      await page.waitForNetworkIdle({ idleTime: 200, timeout: 60000 });
    }
    return { ...result, fetched: [...fetched] };
  } finally {
    await context.close();
  }
}

// The pixels of two pictures (base64 RGBA) that differ by more than 2 in a
// channel, or null when their sizes differ.
function differingPixels(a, b) {
  const [x, y] = [Buffer.from(a, 'base64'), Buffer.from(b, 'base64')];
  if (x.length !== y.length) return null;
  let count = 0;
  for (let i = 0; i < x.length; i += 4) {
    if ([0, 1, 2, 3].some((c) => Math.abs(x[i + c] - y[i + c]) > 2)) count++;
  }
  return count;
}

const floorSite = mkdtempSync(join(tmpdir(), 'orvanel-floor-'));
copyFileSync(join(site, 'orvanel.data'), join(floorSite, kShaderFile));
writeFileSync(join(floorSite, 'minimal.html'), minimalPage);
const server = await serve(site);
const serverBefore = siteBefore ? await serve(siteBefore) : null;
const floorServer = await serve(floorSite);
const pages = {
  served: { address: `${server.origin}/index.html`, scripts: [kMarkOrvanel] },
  single: { address: `${server.origin}/orvanel.html`, scripts: [kMarkOrvanel] },
  floor: { address: `${floorServer.origin}/index.html`, scripts: [] },
  minimal: { address: `${floorServer.origin}/minimal.html`, scripts: [] },
  ...(serverBefore ? {
    'served before': { address: `${serverBefore.origin}/index.html`, scripts: [kMarkOrvanel] },
    'single before': { address: `${serverBefore.origin}/orvanel.html`, scripts: [kMarkOrvanel] },
  } : {}),
};
const wholeFrame = 'window.benchWholeFrame = true';
const times = {};
let pageFiles = [];
try {
  for (const [flags, webGlFlags] of kFlagSets) {
    const browser = await launchBrowser(process.env.ORVANEL_WEB_MODULES, webGlFlags);
    try {
      // Orvanel's first frame recorded, and the floor made from it; their
      // pictures compared. These loads start the browser's GPU process too.
      const orvanel = await load(browser, pages.served.address,
                                 { scripts: [wholeFrame, recordFirstFrame, kMarkOrvanel], weigh: pageFiles.length === 0 });
      if (pageFiles.length === 0) pageFiles = orvanel.fetched;
      writeFileSync(join(floorSite, 'index.html'), floorPage(orvanel.scene, kShaderFile));
      const floor = await load(browser, `${pages.floor.address}?whole`);
      const differing = differingPixels(orvanel.picture, floor.picture);
      const picture = Buffer.from(orvanel.picture, 'base64');
      let lit = 0;
      for (let i = 0; i < picture.length; i += 4) lit += picture[i] + picture[i + 1] + picture[i + 2] > 0;
      console.log(`FloorPicture/${flags} ` + (differing === null ? 'a picture of another size than Orvanel\'s' :
                  `${differing} of ${picture.length / 4} pixels (${lit} of them lit in Orvanel's) differ from ` +
                  'Orvanel\'s first frame by more than 2 in a channel'));
      for (const name of Object.keys(pages).filter((n) => !['served', 'floor'].includes(n))) await load(browser, pages[name].address, pages[name]);
      const names = Object.keys(pages);
      const measured = Object.fromEntries(names.map((name) => [name, []]));
      for (let round = 0; round < kLoads; round++) {
        for (let i = 0; i < names.length; i++) {
          const name = names[(round + i) % names.length];
          measured[name].push((await load(browser, pages[name].address, pages[name])).at);
        }
      }
      times[flags] = measured;
    } finally {
      await browser.close();
    }
  }
} finally {
  server.stop();
  serverBefore?.stop();
  floorServer.stop();
  rmSync(floorSite, { recursive: true, force: true });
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

const list = (values) => values.map((t) => t.toFixed(0)).join(', ');
for (const [flags, measured] of Object.entries(times)) {
  for (const [name, values] of Object.entries(measured)) {
    console.log(`FirstFrame/${flags}/${name} median ${median(values).toFixed(0)} ms of ${list(values)}`);
  }
  const floor = median(measured.floor);
  console.log(`FirstFrameRatio/${flags} served ${(median(measured.served) / floor).toFixed(2)} × the floor ` +
              `(aim: at most 1.15), single file ${(median(measured.single) / floor).toFixed(2)} × ` +
              `(aim: at most 1.25); the minimal page ${(median(measured.minimal) / floor).toFixed(2)} ×` +
              (siteBefore ? `; before: served ${(median(measured['served before']) / floor).toFixed(2)} ×, ` +
                            `single file ${(median(measured['single before']) / floor).toFixed(2)} ×` : ''));
  // Single loads vary more than the builds do: how often, round by round,
  // the build was the faster.
  for (const name of siteBefore ? ['served', 'single'] : []) {
    const before = measured[`${name} before`];
    const faster = measured[name].filter((t, round) => t < before[round]).length;
    console.log(`FirstFrameAgainstBefore/${flags}/${name} faster in ${faster} of ${before.length} rounds`);
  }
}
