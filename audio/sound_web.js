// The web sound layer's browser side: MP3 files decoded ahead by the browser, played through Web Audio.
var LibraryWabbalonSound = {
  $wabbalonSound__deps: ['$FS'],
  $wabbalonSound: {
    context: null,
    // Path in the file system -> AudioBuffer, or null when the browser could not decode the file.
    decoded: {},
    playing: {}, // stream id -> {source, gain, startedAt, ended}
    // Decodes every .mp3 file the page carries: the browser decodes only asynchronously, the demo opens
    // its stream synchronously.
    prepare: function() {
      var paths = [];
      var walk = function(folder) {
        FS.readdir(folder).forEach(function(name) {
          if (name == '.' || name == '..') return;
          var path = (folder == '/' ? '' : folder) + '/' + name;
          if (folder == '/' && ['dev', 'proc', 'tmp', 'home'].indexOf(name) >= 0) return;
          var stat = FS.stat(path);
          if (FS.isDir(stat.mode)) walk(path);
          else if (/\.mp3$/i.test(name)) paths.push(path);
        });
      };
      walk('/');
      var decoder = new OfflineAudioContext(2, 1, 44100);
      return Promise.all(paths.map(function(path) {
        var bytes = FS.readFile(path);
        return decoder.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length))
          .then(function(buffer) { wabbalonSound.decoded[path] = buffer; },
                function() { wabbalonSound.decoded[path] = null; });
      }));
    },
    // Seconds the stream has played, or -1 before any stream plays.
    clock: function() {
      var ids = Object.keys(wabbalonSound.playing);
      if (!ids.length || !wabbalonSound.context) return -1;
      return wabbalonSound.context.currentTime - wabbalonSound.playing[ids[0]].startedAt;
    },
  },
  $wabbalonSound__postset: "Module['wabbalonPrepareSound'] = wabbalonSound.prepare;" +
                           "Module['wabbalonAudioClock'] = wabbalonSound.clock;" +
                           "Module['wabbalonAudioState'] = function() { return wabbalonSound.context ? wabbalonSound.context.state : 'none'; };",

  // 0 when the device opened; the context runs once the page has been clicked. The page is told when the
  // browser will not run it, since the demo then plays silent.
  wabbalonAudioOpen__deps: ['$wabbalonSound'],
  wabbalonAudioOpen: function(rate) {
    var unavailable = function(why) {
      err('no audio: ' + why);
      if (Module['soundUnavailable']) Module['soundUnavailable'](String(why));
    };
    try {
      wabbalonSound.context = new AudioContext({ sampleRate: rate });
    } catch (e) {
      unavailable(e);
      return -1;
    }
    var context = wabbalonSound.context;
    context.resume().then(function() {
      if (context.state != 'running' && context.state != 'closed') unavailable('it stays ' + context.state);
    }, unavailable);
    return 0;
  },
  wabbalonAudioClose__deps: ['$wabbalonSound'],
  wabbalonAudioClose: function() {
    Object.keys(wabbalonSound.playing).forEach(function(id) { wabbalonSound.playing[id].source.stop(); });
    wabbalonSound.playing = {};
    if (wabbalonSound.context) wabbalonSound.context.close();
    wabbalonSound.context = null;
  },
  // 0: decoded and ready; 1: not among the decoded files; 2: the browser could not decode it.
  wabbalonAudioDecoded__deps: ['$wabbalonSound'],
  wabbalonAudioDecoded: function(path) {
    var name = FS.lookupPath(UTF8ToString(path)).path;
    if (!(name in wabbalonSound.decoded)) return 1;
    return wabbalonSound.decoded[name] ? 0 : 2;
  },
  wabbalonAudioStart__deps: ['$wabbalonSound'],
  wabbalonAudioStart: function(id, path, volume) {
    var sound = wabbalonSound;
    var source = sound.context.createBufferSource();
    source.buffer = sound.decoded[FS.lookupPath(UTF8ToString(path)).path];
    var gain = sound.context.createGain();
    gain.gain.value = volume / 255;
    source.connect(gain);
    gain.connect(sound.context.destination);
    var entry = { source: source, gain: gain, startedAt: sound.context.currentTime, ended: false };
    source.onended = function() { entry.ended = true; };
    sound.playing[id] = entry;
    source.start();
  },
  wabbalonAudioVolume__deps: ['$wabbalonSound'],
  wabbalonAudioVolume: function(id, volume) {
    var entry = wabbalonSound.playing[id];
    if (entry) entry.gain.gain.value = volume / 255;
  },
  wabbalonAudioStop__deps: ['$wabbalonSound'],
  wabbalonAudioStop: function(id) {
    var entry = wabbalonSound.playing[id];
    if (!entry) return;
    entry.source.onended = null;
    entry.source.stop();
    delete wabbalonSound.playing[id];
  },
  wabbalonAudioEnded__deps: ['$wabbalonSound'],
  wabbalonAudioEnded: function(id) {
    var entry = wabbalonSound.playing[id];
    return entry && entry.ended ? 1 : 0;
  },
};

mergeInto(LibraryManager.library, LibraryWabbalonSound);
