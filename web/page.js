// The page's side of the demo: it downloads the demo's files itself, to show progress and to name the one that is
// missing or damaged; it starts picture and sound from a click, a tap, Enter or Space; it turns taps into the
// demo's keys; it says in plain words whatever stops the demo. ?at=MS&fps=N leaves one frame on the canvas.
'use strict';

var canvas = document.getElementById('canvas');
var startScreen = document.getElementById('start');
var prompt = document.getElementById('prompt');
var progress = document.getElementById('progress');
var progressBar = document.getElementById('progress-bar');
var progressText = document.getElementById('progress-text');
var keysHelp = document.getElementById('keys-help');
var touchHelp = document.getElementById('touch-help');
var endButton = document.getElementById('end');
var messages = document.getElementById('messages');
var query = new URLSearchParams(location.search);
var touchScreen = navigator.maxTouchPoints > 0 || 'ontouchstart' in window;
var REBUILD = 'bash scripts/web.sh builds the whole page into build-web/page/.';
// Set once the page has met something the demo cannot start past.
var stopped = false;
var soundReported = false;

// Each distinct line once, with how often it came: a damaged file can make the demo say the same thing 50 times.
var shownLines = [];
function showLine(text) {
  var line = shownLines.find(function(shown) { return shown.text == text; });
  if (line) ++line.count;
  else shownLines.push({ text: text, count: 1 });
  messages.textContent = shownLines.map(function(shown) {
    return shown.count > 1 ? shown.text + ' (x' + shown.count + ')' : shown.text;
  }).join('\n');
}

function stop(text) {
  showLine(text);
  stopped = true;
  progress.hidden = prompt.hidden = keysHelp.hidden = touchHelp.hidden = true;
}

// A fraction of null leaves the bar moving without a length.
function showProgress(fraction, text) {
  progress.hidden = false;
  if (fraction === null) progressBar.removeAttribute('value');
  else progressBar.value = Math.min(1, fraction);
  progressText.textContent = text;
}

function megabytes(bytes) {
  return (bytes / 1e6).toFixed(1);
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
if (shotAt === null || shotFps === null) {
  showLine('The address is ignored: the demo plays from its start.');
  shotAt = undefined;
}

function soundUnavailable(why) {
  if (soundReported) return;
  soundReported = true;
  showLine('No sound: the browser could not start its audio (' + why + '), so the demo plays silent.');
}

var Module = {
  canvas: canvas,
  noInitialRun: true,
  print: function(text) { console.log(text); },
  // The demo's own complaints about how it was called are meant for the user.
  printErr: function(text) {
    console.warn(text);
    if (/^wabbalon: /.test(text)) showLine(text);
  },
  // Called by the demo's message boxes: a line under the canvas instead of a dialog.
  showMessageLine: function(caption, text) {
    showLine('[' + caption + '] ' + text);
    console.warn('[' + caption + '] ' + text);
  },
  // Called by the sound layer when the browser will not run an AudioContext.
  soundUnavailable: soundUnavailable,
  // Called when the demo's loop has ended and it has shut down.
  demoEnded: function(status) {
    if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
    showLine(status == 0 ? 'The end. Reload the page to play it again.' : 'The demo could not start.');
    endButton.hidden = true;
    document.body.dataset.demo = 'ended';
  },
  // Called once per turn of a ?at= run-up.
  shotProgress: function(done, total) {
    if (canvas.dataset.shot == 'ready') return;
    var fraction = total > 0 ? done / total : null;
    showProgress(fraction, 'drawing the frame at ' + shotAt / 1000 + ' s' +
                 (fraction === null ? '' : ': ' + Math.floor(100 * fraction) + '%'));
  },
  onRuntimeInitialized: function() {
    if (stopped) return;
    if (shotAt !== undefined) {
      showProgress(null, 'drawing the frame at ' + shotAt / 1000 + ' s');
      if (Module.callMain(['--at', String(shotAt), '--fps', String(shotFps)]) != 0)
        stop('The frame at ' + shotAt + ' ms could not be drawn.');
      return;
    }
    showProgress(null, 'preparing the music');
    new Promise(function(resolve) { resolve(Module.wabbalonPrepareSound()); })
      .catch(function(error) {
        soundUnavailable(typeof AudioContext == 'undefined' ? 'this browser has no Web Audio' : String(error));
      })
      .then(offerStart);
  },
};

// One of the demo's files, fetched by the page: a failure names the file, and the big one reports its bytes.
function download(name, type, onProgress) {
  return new Promise(function(resolve, reject) {
    var request = new XMLHttpRequest();
    request.open('GET', name);
    request.responseType = type;
    if (onProgress) request.onprogress = function(event) {
      onProgress(event.loaded, event.lengthComputable ? event.total : 0);
    };
    request.onload = function() {
      if (request.status == 200) resolve(request.response);
      else reject(name + ' is missing: the server answered ' + request.status + ' ' + request.statusText +
                  ' for it. ' + REBUILD);
    };
    request.onerror = function() {
      reject(name + ' could not be downloaded: the connection to the server failed. Reload the page to try again.');
    };
    request.send();
  });
}

// Emscripten takes the data and the WebAssembly from us, and says which data size its build expects.
function runDemo(data, wasm, script) {
  Module.getPreloadedPackage = function(name, size) {
    if (data.byteLength != size)
      stop('wabbalon.data is damaged: ' + data.byteLength + ' bytes arrived where wabbalon.js expects ' + size +
           ' (a cut-off download, or a file from another build). Reload the page; if this stays, ' + REBUILD);
    return data;
  };
  Module.instantiateWasm = function(imports, receive) {
    WebAssembly.instantiate(wasm, imports).then(function(result) { receive(result.instance); }, function(error) {
      stop('wabbalon.wasm is damaged or from another build than wabbalon.js (' + error.message + '). ' + REBUILD);
    });
    return {};
  };
  var element = document.createElement('script');
  element.src = URL.createObjectURL(script);
  // wabbalon.js sets callMain near its end: without it, the file stopped short of that.
  element.onload = function() {
    if (typeof Module.callMain != 'function') stop('wabbalon.js is damaged: it did not run to its end. ' + REBUILD);
  };
  document.body.appendChild(element);
}

function load() {
  // A compressed download has no length the browser will tell, but wabbalon.js names the data's size and
  // arrives long before the data does.
  var dataSize = 0;
  var script = download('wabbalon.js', 'blob').then(function(blob) {
    return blob.text().then(function(text) {
      var size = /"remote_package_size":(\d+)/.exec(text);
      if (size) dataSize = Number(size[1]);
      return blob;
    });
  });
  var data = download('wabbalon.data', 'arraybuffer', function(loaded, total) {
    total = dataSize || total;
    showProgress(total ? loaded / total : null,
                 'loading ' + megabytes(loaded) + (total ? ' of ' + megabytes(total) : '') + ' MB');
  });
  var files = [data, download('wabbalon.wasm', 'arraybuffer'), script];
  Promise.allSettled(files).then(function(results) {
    var failures = results.filter(function(result) { return result.status == 'rejected'; });
    failures.forEach(function(failure) { stop(failure.reason); });
    if (stopped) return;
    showProgress(null, 'starting');
    runDemo(results[0].value, results[1].value, results[2].value);
  });
}

function webGlWorks() {
  var probe = document.createElement('canvas');
  var gl = probe.getContext('webgl2') || probe.getContext('webgl');
  if (!gl) return false;
  var loser = gl.getExtension('WEBGL_lose_context');
  if (loser) loser.loseContext();
  return true;
}

function offerStart() {
  if (stopped) return;
  progress.hidden = true;
  prompt.textContent = touchScreen ? 'Tap to start' : 'Click to start';
  prompt.disabled = false;
  prompt.hidden = false;
  prompt.focus();
  startScreen.addEventListener('click', start, { once: true });
}

// Browsers let sound start only from a click, a tap or a key; the same gesture may take the page full screen.
// Enter and Space reach here as a click on the focused button.
function start() {
  startScreen.hidden = true;
  var fullscreen = document.documentElement.requestFullscreen ? document.documentElement.requestFullscreen() : null;
  if (fullscreen) fullscreen.catch(function() {});
  canvas.focus();
  document.body.dataset.demo = 'playing';
  endButton.hidden = !touchScreen;
  Module.callMain([]);
}

// Taps become the demo's own keys, so that a touch screen pauses and ends it exactly as Space and Escape do.
function pressKey(code, key) {
  window.dispatchEvent(new KeyboardEvent('keydown', { code: code, key: key }));
  window.dispatchEvent(new KeyboardEvent('keyup', { code: code, key: key }));
}

canvas.addEventListener('pointerup', function(event) {
  if (event.pointerType != 'mouse' && document.body.dataset.demo == 'playing') pressKey('Space', ' ');
});
endButton.addEventListener('click', function() { pressKey('Escape', 'Escape'); });
// A screen that did not say it was a touch screen gets the touch controls at its first touch.
window.addEventListener('pointerdown', function(event) {
  if (event.pointerType == 'mouse' || touchScreen) return;
  touchScreen = true;
  if (!stopped && shotAt === undefined) touchHelp.hidden = false;
  if (document.body.dataset.demo == 'playing') endButton.hidden = false;
});
window.addEventListener('error', function(event) { stop('The page stopped on an error: ' + event.message); });
window.addEventListener('unhandledrejection', function(event) {
  stop('The page stopped on an error: ' + event.reason);
});
new MutationObserver(function() {
  if (canvas.dataset.shot == 'ready') startScreen.hidden = true;
}).observe(canvas, { attributes: true, attributeFilter: ['data-shot'] });

if (shotAt === undefined) {
  keysHelp.hidden = false;
  touchHelp.hidden = !touchScreen;
}
if (location.protocol == 'file:') {
  stop('This page was opened as a file, and browsers do not let such a page load the demo. Serve its folder ' +
       'over HTTP instead: bash scripts/web.sh --serve, then open http://127.0.0.1:8000/ (or put the folder on ' +
       'any static web server).');
} else if (!webGlWorks()) {
  stop('This browser cannot draw with WebGL here (it is switched off, not supported, or blocked for this ' +
       'graphics card), and the demo needs it. Turn on WebGL or hardware acceleration in the browser\'s ' +
       'settings, or try another browser.');
} else {
  load();
}
