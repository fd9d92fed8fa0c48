// The built page served on 127.0.0.1 by Python's http.server on a free
// port, and the system's Chromium, headless with software WebGL
// (SwiftShader), driven by puppeteer-core: what the page's tests and its
// benchmark share.
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { join } from 'node:path';

export async function serve(site) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1'],
                       { cwd: site, stdio: ['ignore', 'pipe', 'ignore'] });
  const origin = await new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = text.match(/port (\d+)/);
      if (m) resolve(`http://127.0.0.1:${m[1]}`);
    });
    server.on('exit', () => reject(new Error('the server did not start: ' + text)));
  });
  return { origin, stop: () => server.kill() };
}

// The flags that give WebGL SwiftShader's software rendering; the benchmark
// also starts the browser without them, as Chromium starts by default.
export const kSoftwareWebGl = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

export async function launchBrowser(modules, webGlFlags = kSoftwareWebGl) {
  const puppeteer = createRequire(join(modules, 'x.js'))('puppeteer-core');
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', ...webGlFlags],
  });
}
