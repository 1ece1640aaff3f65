// Runs inside the loader: the Web Audio side of the game's audio backend (web/WebAudio.cpp).
// The browser decodes the MP3s; each file is read from the preloaded pack and decoded once.
// Audio starts on the player's first touch, click or key (unlock): effects asked for before
// then are dropped, the music track starts then. Effects can be held and let go as a whole
// (pauseEffects, resumeEffects), each going on from where it was.
Module['tarnwickAudio'] = (function () {
  var AudioContextClass = window.AudioContext || window.webkitAudioContext;
  var context = null, musicGain = null, effectsGain = null;
  var decoded = new Map();   // path -> Promise of an AudioBuffer, or null when it cannot play
  var effects = new Map();   // id -> { buffer, source, loop, rate, pan, gain, startedAt, offset, held }
  var music = null;          // { path, loop, source, startedAt, offset, paused }
  var musicVolume = 1;
  var effectsHeld = false;

  function warnOnce(path, why) {
    console.warn('tarnwick: cannot play ' + path + ': ' + why);
  }

  function bufferOf(path) {
    if (!decoded.has(path)) {
      var promise;
      try {
        var bytes = FS.readFile(path);
        promise = context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
          .catch(function (error) { warnOnce(path, 'not decodable (' + error + ')'); return null; });
      } catch (error) {
        warnOnce(path, 'missing');
        promise = Promise.resolve(null);
      }
      decoded.set(path, promise);
    }
    return decoded.get(path);
  }

  function position(entry) {
    var played = entry.offset + (context.currentTime - entry.startedAt) * (entry.rate || 1);
    return entry.loop ? played % entry.buffer.duration : played;
  }

  function startEffect(id, entry) {
    if (entry.offset >= entry.buffer.duration && !entry.loop) { effects.delete(id); return; }
    var source = context.createBufferSource();
    source.buffer = entry.buffer;
    source.loop = entry.loop;
    source.playbackRate.value = entry.rate;
    var gain = context.createGain();
    gain.gain.value = entry.gain;
    var last = gain;
    source.connect(gain);
    if (context.createStereoPanner) {
      var panner = context.createStereoPanner();
      panner.pan.value = entry.pan;
      gain.connect(panner);
      last = panner;
    }
    last.connect(effectsGain);
    source.onended = function () { if (entry.source === source && !entry.held) effects.delete(id); };
    entry.source = source;
    entry.startedAt = context.currentTime;
    source.start(0, entry.offset);
  }

  function stopSource(entry) {
    if (!entry.source) return;
    var source = entry.source;
    entry.source = null;
    try { source.stop(); } catch (e) { /* never started */ }
  }

  function startMusic() {
    var track = music;
    if (!context || !track || track.paused || track.source) return;
    bufferOf(track.path).then(function (buffer) {
      if (!buffer || music !== track || track.paused || track.source) return;
      var source = context.createBufferSource();
      source.buffer = buffer;
      source.loop = track.loop;
      source.connect(musicGain);
      track.source = source;
      track.buffer = buffer;
      track.startedAt = context.currentTime;
      source.start(0, track.offset % buffer.duration);
    });
  }

  return {
    unlock: function () {
      if (!AudioContextClass) return;
      if (!context) {
        context = new AudioContextClass();
        musicGain = context.createGain();
        musicGain.gain.value = musicVolume;
        musicGain.connect(context.destination);
        effectsGain = context.createGain();
        effectsGain.connect(context.destination);
      }
      if (context.state !== 'running' && !document.hidden) context.resume().then(startMusic);
      else startMusic();
    },
    // The tab hidden or shown: the whole graph stops and goes on.
    setHidden: function (hidden) {
      if (!context) return;
      if (hidden) context.suspend();
      else context.resume();
    },
    playEffect: function (id, path, loop, rate, pan, gain) {
      if (!context || context.state !== 'running' || effectsHeld) return;
      var entry = { buffer: null, source: null, loop: loop, rate: rate, pan: pan, gain: gain, offset: 0, held: false };
      effects.set(id, entry);
      bufferOf(path).then(function (buffer) {
        if (effects.get(id) !== entry) return;  // stopped while decoding
        if (!buffer) { effects.delete(id); return; }
        entry.buffer = buffer;
        if (entry.held) return;
        startEffect(id, entry);
      });
    },
    stopEffect: function (id) {
      var entry = effects.get(id);
      if (!entry) return;
      effects.delete(id);
      stopSource(entry);
    },
    stopAllEffects: function () {
      effects.forEach(function (entry) { stopSource(entry); });
      effects.clear();
    },
    pauseEffects: function () {
      effectsHeld = true;
      effects.forEach(function (entry) {
        entry.held = true;
        if (!entry.source) return;
        entry.offset = position(entry);
        stopSource(entry);
      });
    },
    resumeEffects: function () {
      effectsHeld = false;
      effects.forEach(function (entry, id) {
        entry.held = false;
        if (entry.buffer && !entry.source) startEffect(id, entry);
      });
    },
    playMusic: function (path, loop) {
      if (music) stopSource(music);
      music = { path: path, loop: loop, source: null, offset: 0, paused: false };
      startMusic();
    },
    pauseMusic: function () {
      if (!music || music.paused) return;
      music.paused = true;
      if (music.source) {
        music.offset = position(music);
        stopSource(music);
      }
    },
    resumeMusic: function () {
      if (!music || !music.paused) return;
      music.paused = false;
      startMusic();
    },
    setMusicVolume: function (volume) {
      musicVolume = volume;
      if (musicGain) musicGain.gain.value = volume;
    }
  };
})();
