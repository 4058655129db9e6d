// Shared by the web tests: the built page served on 127.0.0.1, Debian's Chromium driven headless with
// software WebGL, and the console watched for errors.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

export function fail(message) {
  console.error('FAIL: ' + message);
  process.exitCode = 1;
}

export function check(condition, message) {
  if (!condition) fail(message);
  return condition;
}

// Serves folder; requests outside it get 404.
export async function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const file = path.join(root, decodeURIComponent(new URL(request.url, 'http://page').pathname));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' }).end(data);
    });
  });
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
  return { url: 'http://127.0.0.1:' + server.address().port + '/', close: () => server.close() };
}

// Headless Chromium from Debian, a fresh profile, nothing fetched from the network; extraArgs for Chromium.
export async function launch(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'wabbalon-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    viewport: { width: 640, height: 480 },
    deviceScaleFactor: 1,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run',
           '--autoplay-policy=user-gesture-required', ...extraArgs],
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
