// The page played from its click: picture and music start together, Space pauses the picture while the music
// runs on, Escape ends the demo and the page says so. Key presses are instant taps, down and up between two
// animation frames, which the demo must still see. A missing or damaged music file is named on the page and
// the demo plays in silence. Everything waits for what the demo does (the music's clock, the frame counter moving
// or holding), never for a rate: software WebGL on a busy machine may draw few frames a second.
// usage: node play_test.mjs PAGE_FOLDER
import { check, fail, framesShown, launch, openPage, psnr, serve, waitForFrames, waitForStill } from './harness.mjs';

const [pageFolder] = process.argv.slice(2);

const audioClock = page => page.evaluate(() => Module.wabbalonAudioClock());
const waitForMusic = (page, seconds) => page.waitForFunction(s => Module.wabbalonAudioClock() > s, seconds,
                                                              { timeout: 60000 });

async function startedPage(context, url, beforeClick = () => {}) {
  const opened = await openPage(context, url);
  await opened.page.waitForSelector('#prompt:text("Click to start")', { timeout: 60000 });
  check(await framesShown(opened.page) == 0, 'frames were drawn before the click');
  await opened.page.evaluate(beforeClick);
  await opened.page.click('#start');
  return opened;
}

const server = await serve(pageFolder);
const browser = await launch();
try {
  {
    const { page, errors } = await startedPage(browser.context, server.url + 'index.html');
    // By 2 s of music the title card is up.
    await waitForMusic(page, 2);
    await waitForFrames(page, 10);
    check(await page.evaluate(() => Module.wabbalonAudioState()) == 'running', 'the audio context is not running');
    const picture = await page.locator('canvas').screenshot();
    check(await psnr(browser.context, picture) < 35, 'the title card is black');

    await page.keyboard.press('Space');
    check(await waitForStill(page), 'Space did not pause the picture');
    const [frames, clock] = [await framesShown(page), await audioClock(page)];
    await waitForMusic(page, clock + 1);
    check(await framesShown(page) == frames, `paused, yet ${await framesShown(page) - frames} frames were drawn`);
    console.log(`paused at frame ${frames} while the music went on from ${clock.toFixed(2)} s`);
    await page.keyboard.press('Space');
    await waitForFrames(page, frames + 10);

    await page.keyboard.press('Escape');
    await page.waitForSelector('body[data-demo=ended]', { timeout: 10000 });
    const framesAtEnd = await framesShown(page);
    check(/The end/.test(await page.textContent('#messages')), 'the page does not say the demo has ended');
    check(await page.evaluate(() => Module.wabbalonAudioState()) == 'none', 'the sound is still open after Escape');
    check(await waitForStill(page) && await framesShown(page) == framesAtEnd, 'frames were drawn after the end');
    check(errors.length == 0, 'console errors: ' + errors.join(' | '));
    await page.close();
  }
  const damaged = [
    { music: 'missing', change: () => FS.unlink('/data/Vroké.mp3'), line: '[Erreur] File not found' },
    { music: 'not an MP3', change: () => FS.writeFile('/data/Vroké.mp3', 'RIFF....WAVE'), line: '[Erreur] Unknown file format' },
  ];
  for (const { music, change, line } of damaged) {
    const { page } = await startedPage(browser.context, server.url + 'index.html', change);
    await waitForFrames(page, 10);
    check((await page.textContent('#messages')).includes(line), `music ${music}: the page does not say ${line}`);
    check(await audioClock(page) < 0, `music ${music}: a stream plays`);
    await page.close();
  }
} catch (error) {
  fail(String(error.stack || error));
} finally {
  await browser.close();
  server.close();
}
