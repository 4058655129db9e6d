// The page played from its click: picture and music start together, Space pauses the picture while the music
// runs on, Escape ends the demo and the page says so. Key presses are instant taps, down and up between two
// animation frames, which the demo must still see. A missing or damaged music file is named on the page and
// the demo plays in silence; a bad ?at= address is named on the page.
// usage: node play_test.mjs PAGE_FOLDER
import { check, fail, launch, openPage, psnr, serve } from './harness.mjs';

const [pageFolder] = process.argv.slice(2);

const frames = page => page.evaluate(() => Module._wabbalonFramesPresented());
const audioClock = page => page.evaluate(() => Module.wabbalonAudioClock());
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function startedPage(context, url, beforeClick = () => {}) {
  const opened = await openPage(context, url);
  await opened.page.waitForSelector('#prompt:text("Click to start")', { timeout: 60000 });
  check(await frames(opened.page) == 0, 'frames were drawn before the click');
  await opened.page.evaluate(beforeClick);
  await opened.page.click('#start');
  return opened;
}

const server = await serve(pageFolder);
const browser = await launch();
try {
  {
    const { page, errors } = await startedPage(browser.context, server.url + 'index.html');
    await sleep(3000);
    const [frames1, clock1] = [await frames(page), await audioClock(page)];
    check(await page.evaluate(() => Module.wabbalonAudioState()) == 'running', 'the audio context is not running');
    check(clock1 > 2 && clock1 < 5, `the music has played ${clock1} s after 3 s`);
    check(frames1 >= 30, `only ${frames1} frames in 3 s`);
    console.log(`3 s after the click: ${frames1} frames drawn, music at ${clock1.toFixed(2)} s`);
    const picture = await page.locator('canvas').screenshot();
    check(await psnr(browser.context, picture) < 35, 'the title card is black');

    await page.keyboard.press('Space');
    await sleep(500);
    const [frames2, clock2] = [await frames(page), await audioClock(page)];
    await sleep(1500);
    const [frames3, clock3] = [await frames(page), await audioClock(page)];
    check(frames3 == frames2, `paused, yet ${frames3 - frames2} frames were drawn`);
    console.log(`paused 1.5 s: ${frames3 - frames2} frames drawn, music moved ${(clock3 - clock2).toFixed(2)} s`);
    check(clock3 - clock2 > 1.2, `paused, the music moved ${clock3 - clock2} s in 1.5 s`);
    await page.keyboard.press('Space');
    await sleep(1000);
    check(await frames(page) > frames3 + 10, 'Space did not resume the picture');

    await page.keyboard.press('Escape');
    await page.waitForSelector('body[data-demo=ended]', { timeout: 5000 });
    const framesAtEnd = await frames(page);
    check(/The end/.test(await page.textContent('#messages')), 'the page does not say the demo has ended');
    check(await page.evaluate(() => Module.wabbalonAudioState()) == 'none', 'the sound is still open after Escape');
    await sleep(500);
    check(await frames(page) == framesAtEnd, 'frames were drawn after the end');
    check(errors.length == 0, 'console errors: ' + errors.join(' | '));
    await page.close();
  }
  const damaged = [
    { music: 'missing', change: () => FS.unlink('/data/Vroké.mp3'), line: '[Erreur] File not found' },
    { music: 'not an MP3', change: () => FS.writeFile('/data/Vroké.mp3', 'RIFF....WAVE'), line: '[Erreur] Unknown file format' },
  ];
  for (const { music, change, line } of damaged) {
    const { page } = await startedPage(browser.context, server.url + 'index.html', change);
    await sleep(1000);
    check((await page.textContent('#messages')).includes(line), `music ${music}: the page does not say ${line}`);
    check(await audioClock(page) < 0, `music ${music}: a stream plays`);
    check(await frames(page) > 10, `music ${music}: the demo does not play on`);
    await page.close();
  }
  for (const query of ['at=12x', 'at=170001', 'at=5000&fps=0']) {
    const { page } = await openPage(browser.context, server.url + 'index.html?' + query);
    await page.waitForFunction(() => typeof Module != 'undefined' && Module.calledRun, null, { timeout: 60000 });
    const text = await page.textContent('#messages');
    check(/expected .* from \d+ to \d+/.test(text), `${query}: the page says ${JSON.stringify(text)}`);
    check(await page.getAttribute('canvas', 'data-shot') === null, `${query}: a frame was marked ready`);
    check(await page.isHidden('#start'), `${query}: the start screen is shown`);
    await page.close();
  }
} catch (error) {
  fail(String(error.stack || error));
} finally {
  await browser.close();
  server.close();
}
