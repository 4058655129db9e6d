// How long the page's ?at= takes to leave a frame on the canvas against the desktop's --shot of the same
// moment at the same rate, with the machine's load beside the figures. A measurement, not a test.
// usage: node shot_bench.mjs PAGE_FOLDER DESKTOP_EXE [MS [FPS]]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fail, launch, openPage, serve } from './harness.mjs';

const [pageFolder, desktopExe, ms = '77000', fps = '60'] = process.argv.slice(2);
const load = () => os.loadavg().map(value => value.toFixed(2)).join(' ');

const out = fs.mkdtempSync(path.join(os.tmpdir(), 'wabbalon-shot-'));
const server = await serve(pageFolder);
const browser = await launch();
try {
  console.log(`load average before: ${load()}`);
  let started = performance.now();
  execFileSync(desktopExe, ['--shot', ms, path.join(out, 'desktop.png'), '--fps', fps], { stdio: 'inherit' });
  const desktopSeconds = (performance.now() - started) / 1000;
  console.log(`desktop --shot ${ms} --fps ${fps}: ${desktopSeconds.toFixed(1)} s (load ${load()})`);

  // Timed from opening the page, as the desktop's from starting the program: both load their files first.
  started = performance.now();
  const { page, errors } = await openPage(browser.context, `${server.url}index.html?at=${ms}&fps=${fps}`);
  await page.waitForSelector('canvas[data-shot=ready]', { timeout: 3600000 });
  const webSeconds = (performance.now() - started) / 1000;
  console.log(`page ?at=${ms}&fps=${fps}: ${webSeconds.toFixed(1)} s (load ${load()})`);
  console.log(`page against desktop: ${(webSeconds / desktopSeconds).toFixed(2)}x`);
  if (errors.length) fail('console errors: ' + errors.join(' | '));
} catch (error) {
  fail(String(error.stack || error));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(out, { recursive: true, force: true });
}
