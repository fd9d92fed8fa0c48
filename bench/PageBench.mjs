// The page's weight and its time to the first frame: what a visitor waits
// for. The weight is every file of build-web/, uncompressed; the time runs
// from the start of the navigation to the first frame the program draws,
// in headless Chromium with SwiftShader, the median of five fresh loads.
//
//   node bench/PageBench.mjs   (run by make bench after the page is built)
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, serve } from '../tests/web/site.mjs';

const site = process.env.ORVANEL_SITE;

let weight = 0;
for (const name of readdirSync(site)) {
  const size = statSync(join(site, name)).size;
  weight += size;
  console.log(`  ${name.padEnd(14)} ${String(size).padStart(9)} bytes`);
}
console.log(`PageWeight ${weight} bytes (${(weight / 1048576).toFixed(2)} MiB; aim: at most 1 MiB)`);

const server = await serve(site);
const origin = server.origin;
const browser = await launchBrowser(process.env.ORVANEL_WEB_MODULES);
const times = [];
try {
  for (let run = 0; run < 5; run++) {
    const context = await browser.createBrowserContext();  // nothing cached between loads
    const page = await context.newPage();
    await page.setViewport({ width: 1400, height: 900 });
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction('window.orvanelFirstFrameAt !== undefined', { timeout: 60000 });
    times.push(await page.evaluate('window.orvanelFirstFrameAt'));
    await context.close();
  }
} finally {
  await browser.close();
  server.stop();
}
times.sort((a, b) => a - b);
console.log(`PageFirstFrame median ${times[2].toFixed(0)} ms of ${times.map((t) => t.toFixed(0)).join(', ')} (aim: at most 2000 ms)`);
