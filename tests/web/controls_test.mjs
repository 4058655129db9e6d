// The demo without a mouse. Keyboard: the start button has the focus once the page is ready, and Enter or Space
// starts the demo (without the Space pausing it). Touch screen: the page says how touch works, a tap starts the
// demo, a tap on the picture pauses it and the next one resumes it, and the End button ends it.
// usage: node controls_test.mjs PAGE_FOLDER
import { check, fail, framesShown, launch, openPage, serve, waitForFrames, waitForStill } from './harness.mjs';

const [pageFolder] = process.argv.slice(2);

const server = await serve(pageFolder);
const keyboard = await launch();
const touch = await launch({ touch: true });
try {
  for (const key of ['Enter', 'Space']) {
    const { page, errors } = await openPage(keyboard.context, server.url + 'index.html');
    await page.waitForSelector('#prompt:text("Click to start")', { timeout: 60000 });
    check(await page.evaluate(() => document.activeElement.id) == 'prompt', `${key}: the start button has no focus`);
    check(await page.isHidden('#touch-help'), `${key}: a keyboard-only browser is told about touch`);
    await page.keyboard.press(key);
    await page.waitForSelector('body[data-demo=playing]', { timeout: 10000 });
    // The loop's first turns come after the press; a Space that reached the demo would hold it at a frame or two.
    await waitForFrames(page, 30);
    check(errors.length == 0, `${key}: console errors: ${errors.join(' | ')}`);
    await page.close();
  }

  const { page, errors } = await openPage(touch.context, server.url + 'index.html');
  await page.waitForSelector('#prompt:text("Tap to start")', { timeout: 60000 });
  check(await page.isVisible('#touch-help'), 'a touch screen is not told how to pause and end the demo');
  await page.tap('#prompt');
  await waitForFrames(page, 10);
  check(await page.isVisible('#end'), 'a touch screen has no control that ends the demo');

  await page.tap('canvas');
  check(await waitForStill(page), 'a tap on the picture did not pause it');
  const paused = await framesShown(page);
  await page.tap('canvas');
  await waitForFrames(page, paused + 10);

  await page.tap('#end');
  await page.waitForSelector('body[data-demo=ended]', { timeout: 10000 });
  check(/The end/.test(await page.textContent('#messages')), 'the End button did not end the demo');
  check(await page.isHidden('#end'), 'the End button is still shown after the end');
  check(errors.length == 0, 'console errors: ' + errors.join(' | '));
} catch (error) {
  fail(String(error.stack || error));
} finally {
  await keyboard.close();
  await touch.close();
  server.close();
}
