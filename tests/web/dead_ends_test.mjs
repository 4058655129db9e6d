// Every way the page can be opened wrongly ends in a plain message, never in "loading" forever: opened as a file,
// a missing or damaged file, no WebGL, no sound, a mistaken address (which still plays), a message repeated by
// the demo, and the bars for the download and the ?at= run-up.
// usage: node dead_ends_test.mjs PAGE_FOLDER
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, fail, launch, openPage, serve, waitForFrames } from './harness.mjs';

const [pageFolder] = process.argv.slice(2);
const copies = fs.mkdtempSync(path.join(os.tmpdir(), 'wabbalon-page-'));

const messagesText = page => page.textContent('#messages');
const waitForMessage = (page, pattern) => page.waitForFunction(
  source => new RegExp(source).test(document.getElementById('messages').textContent), pattern.source,
  { timeout: 60000 });

// A copy of the built page with one file taken away or cut to its first half.
function brokenCopy(file, how) {
  const folder = fs.mkdtempSync(path.join(copies, how + '-'));
  fs.cpSync(pageFolder, folder, { recursive: true });
  const target = path.join(folder, file);
  if (how == 'missing') fs.rmSync(target);
  else fs.truncateSync(target, fs.statSync(target).size >> 1);
  return folder;
}

// One case: its failure is reported under its name and the other cases still run.
async function testCase(name, body) {
  try {
    await body();
  } catch (error) {
    fail(`${name}: ${error.message}`);
  }
}

async function startPlaying(page) {
  await page.waitForSelector('#prompt:text("Click to start")', { timeout: 60000 });
  await page.click('#start');
  await waitForFrames(page, 10);
}

const server = await serve(pageFolder);
const browser = await launch();
const noWebGl = await launch({ args: ['--disable-3d-apis'] });
const servers = [server];
try {
  const deadEnds = [
    { way: 'opened as a file', url: () => 'file://' + path.resolve(pageFolder, 'index.html'),
      line: /opened as a file.*bash scripts\/web\.sh --serve/ },
    { way: 'without WebGL', browser: noWebGl, line: /cannot draw with WebGL/ },
    { way: 'wabbalon.data missing', file: 'wabbalon.data', how: 'missing', line: /wabbalon\.data is missing.*404/ },
    { way: 'wabbalon.data cut short', file: 'wabbalon.data', how: 'cut',
      line: /wabbalon\.data is damaged: \d+ bytes arrived where wabbalon\.js expects \d+/ },
    { way: 'wabbalon.wasm missing', file: 'wabbalon.wasm', how: 'missing', line: /wabbalon\.wasm is missing.*404/ },
    { way: 'wabbalon.wasm cut short', file: 'wabbalon.wasm', how: 'cut', line: /wabbalon\.wasm is damaged/ },
    { way: 'wabbalon.js missing', file: 'wabbalon.js', how: 'missing', line: /wabbalon\.js is missing.*404/ },
    { way: 'wabbalon.js cut short', file: 'wabbalon.js', how: 'cut', line: /wabbalon\.js is damaged/ },
  ];
  for (const { way, url, file, how, line, browser: chosen = browser } of deadEnds) await testCase(way, async () => {
    let address = server.url + 'index.html';
    if (url) address = url();
    if (file) {
      const copyServer = await serve(brokenCopy(file, how));
      servers.push(copyServer);
      address = copyServer.url + 'index.html';
    }
    const { page } = await openPage(chosen.context, address);
    try {
      await waitForMessage(page, line);
    } catch (error) {
      fail(`${way}: the page never says ${line}: ${JSON.stringify(await messagesText(page))}`);
    }
    check(await page.isHidden('#progress'), `${way}: the page still shows its progress`);
    check(await page.isHidden('#prompt'), `${way}: the page offers to start`);
    await page.close();
  });

  // A mistaken address says what is wrong and plays the demo as if it were not there.
  const mistakes = ['fps=0', 'fps=100000', 'at=12x', 'at=170001', 'at=5000&fps=0'];
  for (const query of mistakes) await testCase(query, async () => {
    const { page, errors } = await openPage(browser.context, server.url + 'index.html?' + query);
    await startPlaying(page);
    const text = await messagesText(page);
    check(/expected .* from \d+ to \d+/.test(text) && /plays from its start/.test(text),
          `${query}: the page says ${JSON.stringify(text)}`);
    check(await page.getAttribute('canvas', 'data-shot') === null, `${query}: a single frame was drawn`);
    check(errors.length == 0, `${query}: console errors: ${errors.join(' | ')}`);
    await page.close();
  });

  // Without a running AudioContext the demo plays silent and the page says so.
  const silentBrowsers = [
    { case: 'no Web Audio at all', stub: () => { delete window.AudioContext; delete window.OfflineAudioContext; } },
    { case: 'an AudioContext that refuses to run', stub: () => {
      window.AudioContext = class {
        constructor() { Object.assign(this, { state: 'suspended', currentTime: 0, destination: {} }); }
        resume() { return Promise.reject(new DOMException('audio output blocked', 'NotAllowedError')); }
        createBufferSource() { return { connect() {}, start() {}, stop() {} }; }
        createGain() { return { gain: { value: 1 }, connect() {} }; }
        close() { this.state = 'closed'; return Promise.resolve(); }
      };
    } },
  ];
  for (const { case: silent, stub } of silentBrowsers) await testCase(silent, async () => {
    const page = await browser.context.newPage();
    await page.addInitScript(stub);
    await page.goto(server.url + 'index.html');
    await startPlaying(page);
    try {
      await waitForMessage(page, /No sound: .*plays silent/);
    } catch (error) {
      fail(`${silent}: the page never says there is no sound: ${JSON.stringify(await messagesText(page))}`);
    }
    await page.close();
  });

  // Damaged glyph files make the demo say the same thing thirty times: one line with its count.
  await testCase('repeated lines', async () => {
    const { page } = await openPage(browser.context, server.url + 'index.html');
    await page.waitForSelector('#prompt:text("Click to start")', { timeout: 60000 });
    await page.evaluate(() => { for (let i = 1; i <= 30; ++i) FS.writeFile('/Font/' + i + '.jpg', ''); });
    await page.click('#start');
    await waitForFrames(page, 1);
    const lines = (await messagesText(page)).split('\n');
    const repeated = lines.filter(line => line.includes('Empty input file'));
    check(repeated.length == 1 && repeated[0] == '[ERREUR] Empty input file (x30)',
          `thirty identical boxes are shown as ${JSON.stringify(lines)}`);
    await page.close();
  });

  // Halfway through the data the bar stands at about half of its size; the run-up's progress replaces it and
  // goes away with the finished frame.
  await testCase('progress', async () => {
    let release;
    const stalled = await serve(pageFolder, { stall: { file: 'wabbalon.data', until: new Promise(r => release = r) } });
    servers.push(stalled);
    const { page, errors } = await openPage(browser.context, stalled.url + 'index.html?at=4000&fps=12');
    const size = fs.statSync(path.join(pageFolder, 'wabbalon.data')).size;
    const label = `loading ${((size >> 1) / 1e6).toFixed(1)} of ${(size / 1e6).toFixed(1)} MB`;
    try {
      await page.waitForSelector(`#progress-text:text-is("${label}")`, { timeout: 60000 });
    } catch (error) {
      fail(`halfway through the data the page shows ${JSON.stringify(await page.textContent('#progress'))}`);
    }
    const fraction = await page.evaluate(() => document.getElementById('progress-bar').value);
    check(Math.abs(fraction - 0.5) < 0.01, `halfway through the data the bar stands at ${fraction}`);
    await page.evaluate(() => Module.shotProgress(12, 48));
    check(/drawing the frame at 4 s: 25%/.test(await page.textContent('#progress-text')),
          `the run-up's progress shows as ${JSON.stringify(await page.textContent('#progress-text'))}`);
    release();
    await page.waitForSelector('canvas[data-shot=ready]', { timeout: 120000 });
    check(await page.isHidden('#start'), 'the progress is still shown over the finished frame');
    check(errors.length == 0, `console errors: ${errors.join(' | ')}`);
    await page.close();
  });
} catch (error) {
  fail(String(error.stack || error));
} finally {
  await browser.close();
  await noWebGl.close();
  servers.forEach(each => each.close());
  fs.rmSync(copies, { recursive: true, force: true });
}
