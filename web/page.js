// The page's side of the demo: loading, the click that starts picture and sound, messages, and the
// ?at=MS&fps=N mode that leaves one frame on the canvas for tests.
'use strict';

var canvas = document.getElementById('canvas');
var startScreen = document.getElementById('start');
var prompt = document.getElementById('prompt');
var messages = document.getElementById('messages');
var query = new URLSearchParams(location.search);

function showLine(text) {
  messages.textContent += (messages.textContent ? '\n' : '') + text;
}

// Whole numbers in their range only: anything else is a mistake in the address worth saying so.
function queryNumber(name, fallback, min, max, unit) {
  var value = query.get(name);
  if (value === null) return fallback;
  if (!/^\d+$/.test(value) || Number(value) < min || Number(value) > max) {
    showLine('wabbalon: ' + name + '=' + value + ': expected ' + unit + ' from ' + min + ' to ' + max);
    return null;
  }
  return Number(value);
}

var shotAt = queryNumber('at', undefined, 0, 170000, 'milliseconds');
var shotFps = queryNumber('fps', 60, 1, 1000, 'frames per second');

var Module = {
  canvas: canvas,
  noInitialRun: true,
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
  // Called by the demo's message boxes: a line under the canvas instead of a dialog.
  showMessageLine: function(caption, text) {
    showLine('[' + caption + '] ' + text);
    console.warn('[' + caption + '] ' + text);
  },
  // Called when the demo's loop has ended and it has shut down.
  demoEnded: function(status) {
    if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
    showLine(status == 0 ? 'The end. Reload the page to play it again.' : 'The demo could not start.');
    document.body.dataset.demo = 'ended';
  },
  onRuntimeInitialized: function() {
    if (shotAt === null || shotFps === null) return;
    if (shotAt !== undefined) {
      Module.callMain(['--at', String(shotAt), '--fps', String(shotFps)]);
      return;
    }
    Module.wabbalonPrepareSound().then(function() {
      prompt.textContent = 'Click to start';
      startScreen.addEventListener('click', start, { once: true });
    });
  },
};

// Browsers let sound start only from a click; the same click may take the page full screen.
function start() {
  startScreen.hidden = true;
  var fullscreen = document.documentElement.requestFullscreen ? document.documentElement.requestFullscreen() : null;
  if (fullscreen) fullscreen.catch(function() {});
  canvas.focus();
  document.body.dataset.demo = 'playing';
  Module.callMain([]);
}

if (shotAt === undefined) startScreen.hidden = false;
