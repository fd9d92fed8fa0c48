// Draws docs/web.png, the README's picture of the page: the built site
// (ORVANEL_SITE) in headless Chromium, in a desktop's window, four lights
// paused where they show the spheres' highlights, once the panel and the
// editor are made.
//
//   node scripts/page-picture.mjs OUT.png   (run by scripts/update-pictures.sh)
import { launchBrowser, serve } from '../tests/web/site.mjs';

const out = process.argv[2];
const server = await serve(process.env.ORVANEL_SITE);
const browser = await launchBrowser(process.env.ORVANEL_WEB_MODULES);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1320, height: 900 });
  await page.goto(`${server.origin}/index.html?lights=4&paused=on&angle=1.2`);
  await page.waitForFunction('window.orvanelReady === true', { timeout: 60000 });
  // Two animation frames: the editor's first layout is drawn.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.screenshot({ path: out });
} finally {
  await browser.close();
  server.stop();
}
