// Shared by the web tests: the built page served on 127.0.0.1, Debian's Chromium driven headless with
// software WebGL, and the console watched for errors.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

export { check, fail } from './checks.mjs';

// Serves folder; requests outside it get 404. With stall: { file, until }, that file's first half is sent at once
// and the rest once the promise until settles, so that a test can look at the page in the middle of a download.
export async function serve(folder, { stall = null } = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://page').pathname);
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                                'Content-Length': data.length });
      if (stall && name == '/' + stall.file) {
        response.write(data.subarray(0, data.length >> 1));
        stall.until.then(() => response.end(data.subarray(data.length >> 1)));
      } else {
        response.end(data);
      }
    });
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return { url: 'http://127.0.0.1:' + server.address().port + '/', close: () => server.close() };
}

// Headless Chromium from Debian, a fresh profile, nothing fetched from the network; args are further command-line
// flags, touch makes it a touch screen.
export async function launch({ args = [], touch = false } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wabbalon-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    viewport: { width: 640, height: 480 },
    deviceScaleFactor: 1,
    hasTouch: touch,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run',
           '--autoplay-policy=user-gesture-required', ...args],
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page whose console errors, uncaught exceptions and failed requests are collected.
export async function openPage(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('console', message => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', error => errors.push(String(error)));
  page.on('requestfailed', request => errors.push('request failed: ' + request.url()));
  await page.goto(url);
  return { page, errors };
}

export const framesShown = page => page.evaluate(() => Module._wabbalonFramesPresented());

// Waits until the demo has shown more than count frames.
export async function waitForFrames(page, count, timeout = 60000) {
  await page.waitForFunction(n => Module._wabbalonFramesPresented() > n, count, { timeout });
}

// Waits until the frame counter has stood still for ten animation frames of the page in a row: the demo's loop
// runs once per animation frame and shows a frame on every turn unless it is paused or over. False when that has
// not happened within a few hundred turns (a key press is read on the loop's next turn).
export function waitForStill(page) {
  return page.evaluate(() => new Promise(resolve => {
    let last = Module._wabbalonFramesPresented(), still = 0, turns = 0;
    const turn = () => {
      const now = Module._wabbalonFramesPresented();
      still = now == last ? still + 1 : 0;
      last = now;
      if (still >= 10) resolve(true);
      else if (++turns > 600) resolve(false);
      else requestAnimationFrame(turn);
    };
    requestAnimationFrame(turn);
  }));
}

// Peak signal-to-noise ratio in dB over the RGB channels of two PNG pictures of the same size, worked out by
// the browser's own PNG decoder; Infinity for identical pictures. Without pngB, against a black picture.
export async function psnr(context, pngA, pngB = null) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ([a, b]) => {
      const pixels = async base64 => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + base64;
        await image.decode();
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context2d = canvas.getContext('2d');
        context2d.drawImage(image, 0, 0);
        return context2d.getImageData(0, 0, image.width, image.height);
      };
      const first = await pixels(a);
      const second = b ? await pixels(b) : new ImageData(first.width, first.height);
      if (first.width != second.width || first.height != second.height)
        throw new Error(`sizes differ: ${first.width}x${first.height} and ${second.width}x${second.height}`);
      let sum = 0;
      for (let i = 0; i < first.data.length; i += 4)
        for (let c = 0; c < 3; ++c) sum += (first.data[i + c] - second.data[i + c]) ** 2;
      const mse = sum / (first.width * first.height * 3);
      return mse == 0 ? Infinity : 10 * Math.log10(255 * 255 / mse);
    }, [pngA.toString('base64'), pngB ? pngB.toString('base64') : null]);
  } finally {
    await page.close();
  }
}
