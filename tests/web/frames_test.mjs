// The page's ?at= frames against the desktop's --shot of the same moments, one per scene: the same picture
// to the eye (PSNR of at least 35 dB; WebGL in SwiftShader and Mesa's llvmpipe round a little differently).
// The run-up tells the page how far it is, and one too long for the page is refused. A browser without
// WebGL 2 draws the same through WebGL 1.
// usage: node frames_test.mjs PAGE_FOLDER DESKTOP_EXE OUT_FOLDER
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { check, fail, launch, openPage, psnr, serve } from './harness.mjs';

const [pageFolder, desktopExe, outFolder] = process.argv.slice(2);
// Twelve frames a second keep the run-up to late scenes short; both sides draw the same frames. (At ten the
// desktop draws the galaxy and the vortex black.)
const FPS = 12;
const MIN_PSNR = 35;
const cases = [
  { scene: 'title cards', ms: 4000 },
  { scene: 'star rain, duck and story', ms: 30000 },
  { scene: 'tunnel', ms: 62000 },
  { scene: 'galaxy', ms: 92000 },
  { scene: 'planets', ms: 112000 },
  { scene: 'vortex, torus and credits', ms: 127000 },
  { scene: 'sky, spinning duck and greetings', ms: 145000 },
  { scene: 'twin tori and end captions', ms: 162000 },
];

// Every call the page's Module.shotProgress receives, kept in window.shotProgressSeen beside the page's own.
function watchShotProgress() {
  window.shotProgressSeen = [];
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get: () => module,
    set: value => {
      if (value && !value.shotProgressWatched) {
        const pageProgress = value.shotProgress;
        value.shotProgress = (done, total) => {
          window.shotProgressSeen.push([done, total]);
          if (pageProgress) pageProgress(done, total);
        };
        value.shotProgressWatched = true;
      }
      module = value;
    },
  });
}

fs.mkdirSync(outFolder, { recursive: true });
const server = await serve(pageFolder);
const browser = await launch();
try {
  await browser.context.addInitScript(watchShotProgress);
  for (const { scene, ms } of cases) {
    const desktopFile = path.join(outFolder, `desktop-${ms}.png`);
    execFileSync(desktopExe, ['--shot', String(ms), desktopFile, '--fps', String(FPS)], { stdio: 'inherit' });
    const { page, errors } = await openPage(browser.context, `${server.url}index.html?at=${ms}&fps=${FPS}`);
    await page.waitForSelector('canvas[data-shot=ready]', { timeout: 300000 });
    const webFile = path.join(outFolder, `web-${ms}.png`);
    const web = await page.locator('canvas').screenshot({ path: webFile });
    check(errors.length == 0, `${scene} at ${ms} ms: console errors: ${errors.join(' | ')}`);
    // Frames n with n * 1000 / FPS < ms come before the moment.
    const earlier = Math.ceil(ms * FPS / 1000);
    const progress = await page.evaluate(() => window.shotProgressSeen);
    check(progress.length > 0 && progress.every(([done, total], i) => total == earlier && done <= total &&
                                                 (i == 0 || done >= progress[i - 1][0])) &&
          progress[progress.length - 1][0] == earlier,
          `${scene} at ${ms} ms: the run-up's progress was ${JSON.stringify(progress)}, not up to ${earlier}`);
    await page.close();
    const desktop = fs.readFileSync(desktopFile);
    // Two blank frames would match perfectly and prove nothing.
    const blank = await psnr(browser.context, desktop);
    check(blank < MIN_PSNR, `${scene} at ${ms} ms: the desktop's frame is nearly black`);
    const db = await psnr(browser.context, web, desktop);
    console.log(`${scene} at ${ms} ms: PSNR ${db.toFixed(1)} dB (${webFile} against ${desktopFile})`);
    check(db >= MIN_PSNR, `${scene} at ${ms} ms: PSNR ${db.toFixed(1)} dB is below ${MIN_PSNR}`);
  }
  {
    // Spheres, the duck's list and the smoke: every kind of draw the layer makes.
    const ms = 112000;
    const webGl1 = await launch({ args: ['--disable-webgl2'] });
    try {
      const { page, errors } = await openPage(webGl1.context, `${server.url}index.html?at=${ms}&fps=${FPS}`);
      await page.waitForSelector('canvas[data-shot=ready]', { timeout: 300000 });
      check(await page.evaluate(() => document.createElement('canvas').getContext('webgl2') === null),
            'the browser still has WebGL 2');
      const webFile = path.join(outFolder, `web-webgl1-${ms}.png`);
      const web = await page.locator('canvas').screenshot({ path: webFile });
      check(errors.length == 0, `WebGL 1 at ${ms} ms: console errors: ${errors.join(' | ')}`);
      const db = await psnr(webGl1.context, web, fs.readFileSync(path.join(outFolder, `desktop-${ms}.png`)));
      console.log(`WebGL 1 at ${ms} ms: PSNR ${db.toFixed(1)} dB (${webFile})`);
      check(db >= MIN_PSNR, `WebGL 1 at ${ms} ms: PSNR ${db.toFixed(1)} dB is below ${MIN_PSNR}`);
    } finally {
      await webGl1.close();
    }
  }
  {
    // 170000 earlier frames would hold the page for minutes: refused before any is drawn.
    const page = await browser.context.newPage();
    const refused = page.waitForEvent('console', { predicate: m => /170000 earlier frames/.test(m.text()),
                                                   timeout: 60000 });
    await page.goto(`${server.url}index.html?at=170000&fps=1000`);
    console.log(`?at=170000&fps=1000: ${(await refused).text()}`);
    check(await page.getAttribute('canvas', 'data-shot') === null, '?at=170000&fps=1000: a frame was marked ready');
    check((await page.evaluate(() => window.shotProgressSeen)).length == 0, '?at=170000&fps=1000: the run-up started');
    await page.close();
  }
} catch (error) {
  fail(String(error.stack || error));
} finally {
  await browser.close();
  server.close();
}
