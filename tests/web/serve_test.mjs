// The server behind web.sh --serve: it prints its address only once it answers, gzips .wasm and .data for a client
// that takes gzip (and only then), refuses a taken port in one line without a traceback, and ends quietly on
// Ctrl-C. It serves a small made-up page of its own.
// usage: node serve_test.mjs SERVER_SCRIPT
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { check, fail } from './checks.mjs';

const [serverScript] = process.argv.slice(2);
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'wabbalon-serve-'));
const files = {
  'index.html': Buffer.from('<!doctype html><title>page</title>'),
  'wabbalon.data': Buffer.from('0123456789abcdef'.repeat(20000)),
  'wabbalon.wasm': Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(50000, 7)]),
};
for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);

// The server on port, with its output so far and a promise of how it ended.
function startServer(port) {
  const child = spawn('python3', [serverScript, String(port), folder]);
  const run = { child, stdout: '', stderr: '' };
  child.stdout.on('data', data => run.stdout += data);
  child.stderr.on('data', data => run.stderr += data);
  run.ended = new Promise(resolve => child.on('exit', (code, signal) => resolve({ code, signal })));
  return run;
}

// The address from the line that says it, or null when the server ended without one.
function address(run) {
  return new Promise(resolve => {
    const look = () => {
      const found = /serving the page on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(run.stdout);
      if (found) resolve(found[1]);
      return found;
    };
    if (look()) return;
    run.child.stdout.on('data', look);
    run.ended.then(() => resolve(null));
  });
}

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, response => {
      const chunks = [];
      response.on('data', chunk => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

const server = startServer(0);
const blocker = net.createServer();
try {
  const url = await address(server);
  if (!check(url, `the server never said its address: ${server.stdout}${server.stderr}`)) throw new Error('no server');
  // Asked at once: the address is printed only when it already answers.
  const page = await get(url);
  check(page.status == 200 && page.body.equals(files['index.html']), `the address answers ${page.status}`);

  const requests = [
    { file: 'wabbalon.data', accept: 'gzip, deflate, br', gzipped: true },
    { file: 'wabbalon.wasm', accept: 'deflate, gzip;q=0.5', gzipped: true },
    { file: 'wabbalon.data', accept: '', gzipped: false },
    { file: 'wabbalon.wasm', accept: 'gzip;q=0', gzipped: false },
    { file: 'wabbalon.data', accept: 'br', gzipped: false },
  ];
  for (const { file, accept, gzipped } of requests) {
    const answer = await get(url + file, accept ? { 'Accept-Encoding': accept } : {});
    const what = `${file} asked with Accept-Encoding "${accept}"`;
    check(answer.status == 200, `${what}: status ${answer.status}`);
    check((answer.headers['content-encoding'] == 'gzip') == gzipped,
          `${what}: Content-Encoding ${answer.headers['content-encoding']}`);
    const body = gzipped ? zlib.gunzipSync(answer.body) : answer.body;
    check(body.equals(files[file]), `${what}: the bytes differ from the file`);
    check(!gzipped || answer.body.length < files[file].length / 10, `${what}: ${answer.body.length} bytes sent`);
    check(Number(answer.headers['content-length']) == answer.body.length, `${what}: wrong Content-Length`);
  }
  const wasm = await get(url + 'wabbalon.wasm', { 'Accept-Encoding': 'gzip' });
  check(wasm.headers['content-type'] == 'application/wasm', `wabbalon.wasm served as ${wasm.headers['content-type']}`);

  await new Promise(resolve => blocker.listen(0, '127.0.0.1', resolve));
  const port = blocker.address().port;
  const refused = startServer(port);
  const { code } = await refused.ended;
  const lines = refused.stderr.trim().split('\n');
  check(code != 0, `a second server on taken port ${port} exited with ${code}`);
  check(lines.length == 1 && lines[0].includes(String(port)) && /in use/.test(lines[0]),
        `a taken port is refused with: ${JSON.stringify(refused.stderr)}`);
  check(refused.stdout == '', `a server on a taken port says ${JSON.stringify(refused.stdout)}`);

  server.child.kill('SIGINT');
  const ended = await server.ended;
  check(ended.code == 0, `Ctrl-C ends the server with ${JSON.stringify(ended)}`);
  check(!/Traceback/.test(server.stderr), `Ctrl-C leaves a traceback: ${server.stderr}`);
} catch (error) {
  fail(String(error.stack || error));
} finally {
  server.child.kill();
  blocker.close();
  fs.rmSync(folder, { recursive: true, force: true });
}
