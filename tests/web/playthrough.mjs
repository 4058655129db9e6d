// The whole demo in headless Chromium, from the click to its own end at 170 s: no console error, the music
// as long as the picture, and the frame rate of every scene as the browser drew it.
// usage: node playthrough.mjs PAGE_FOLDER
import { check, fail, launch, openPage, serve } from './harness.mjs';

const [pageFolder] = process.argv.slice(2);
// Schedule windows 1 to 12 as the timeline numbers them.
const SCENES = ['title cards', 'star rain', 'strobe', 'strobe', 'strobe', 'strobe', 'tunnel', 'galaxy', 'planets',
                'vortex', 'sky', 'twin tori'];

const server = await serve(pageFolder);
const browser = await launch();
try {
  const { page, errors } = await openPage(browser.context, server.url + 'index.html');
  await page.waitForSelector('#prompt:text("Click to start")', { timeout: 60000 });
  const started = Date.now();
  await page.click('#start');
  // Sampled in the page every 100 ms: which scene the last frame showed and how many frames there were.
  const samples = await page.evaluate(() => new Promise(resolve => {
    const taken = [];
    const timer = setInterval(() => {
      taken.push([performance.now(), Module._wabbalonSceneWindow(), Module._wabbalonFramesPresented(),
                  Module.wabbalonAudioClock()]);
      if (document.body.dataset.demo == 'ended') {
        clearInterval(timer);
        resolve(taken);
      }
    }, 100);
  }));
  const seconds = (Date.now() - started) / 1000;
  const perScene = new Map();
  for (let i = 1; i < samples.length; ++i) {
    const [time, scene, frames] = samples[i];
    const [lastTime, lastScene, lastFrames] = samples[i - 1];
    if (scene != lastScene || scene == 0) continue;
    const name = SCENES[scene - 1];
    const entry = perScene.get(name) || { ms: 0, frames: 0 };
    entry.ms += time - lastTime;
    entry.frames += frames - lastFrames;
    perScene.set(name, entry);
  }
  console.log('scene          seconds   frames      fps');
  for (const [name, { ms, frames }] of perScene)
    console.log(`${name.padEnd(12)} ${(ms / 1000).toFixed(1).padStart(9)} ${String(frames).padStart(8)} ${(frames * 1000 / ms).toFixed(1).padStart(8)}`);
  const lastClock = samples.filter(s => s[3] >= 0).pop()[3];
  console.log(`the demo ended ${seconds.toFixed(1)} s after the click, the music at ${lastClock.toFixed(1)} s`);
  check(seconds > 168 && seconds < 185, `the demo ended ${seconds.toFixed(1)} s after the click`);
  check(lastClock > 165, `the music played only ${lastClock.toFixed(1)} s`);
  check(/The end/.test(await page.textContent('#messages')), 'the page does not say the demo has ended');
  // The strobe's 200 ms may fall between two samples.
  for (const name of new Set(SCENES.filter(name => name != 'strobe')))
    check(perScene.has(name), `no frame of the ${name} was drawn`);
  check(errors.length == 0, 'console errors: ' + errors.join(' | '));
} catch (error) {
  fail(String(error.stack || error));
} finally {
  await browser.close();
  server.close();
}
