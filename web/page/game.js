// The page around the game: the canvas (the game's 1024 x 768 frame, letterboxed to fit the
// window), the loop (one step per animation frame), the input (touches, the mouse as a single
// finger, Escape and the browser's back as the back key), visibility and audio unlocking.
// Loaded after host.js and before the loader (tarnwick.js), which reads the Module set up here.
(function () {
  var canvas = document.getElementById('game');
  var context2d = canvas.getContext('2d');
  var query = new URLSearchParams(window.location.search);
  // ?clock=manual (for tools and tests): frames run only when advanceFrames asks, so that a run
  // is frame for frame the headless front end's.
  var manualClock = query.get('clock') === 'manual';
  var started = false;
  var lastTime = null;
  var drawn = null;  // the ImageData over the framebuffer, remade when memory or size changes

  // What the page knows, for tools and tests: frame count, the time to the first frame.
  var state = window.tarnwick = {
    ready: false,
    firstFrameMs: null,
    frameCount: function () { return started ? Module._tarnwick_frame_count() : 0; },
    saving: function () { return Module.tarnwickStorage ? Module.tarnwickStorage.busy() : false; },
    advanceFrames: function (count) {
      if (!started || !manualClock) return;
      var drew = false;
      for (var left = count; left > 0; left -= 4)  // the frame clock runs up to 4 frames a call
        drew = Module._tarnwick_advance(Math.min(left, 4) / 60) || drew;
      if (drew) draw();
      afterFrames();
    }
  };

  Module.arguments = query.has('seed') ? ['--seed', query.get('seed')] : [];
  Module.print = function (line) { console.log(line); };
  Module.printErr = function (line) { console.warn(line); };
  Module.postRun = [function () {
    started = true;
    state.ready = true;
    if (!manualClock) window.requestAnimationFrame(step);
  }];

  function fitToWindow() {
    var scale = Math.min(window.innerWidth / canvas.width, window.innerHeight / canvas.height);
    var width = Math.floor(canvas.width * scale), height = Math.floor(canvas.height * scale);
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.style.left = Math.floor((window.innerWidth - width) / 2) + 'px';
    canvas.style.top = Math.floor((window.innerHeight - height) / 2) + 'px';
  }

  function draw() {
    var width = Module._tarnwick_frame_width(), height = Module._tarnwick_frame_height();
    var pixels = Module._tarnwick_frame_pixels();
    if (!pixels || width <= 0 || height <= 0) return;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      fitToWindow();
    }
    if (!drawn || drawn.data.buffer !== Module.HEAPU8.buffer || drawn.data.byteOffset !== pixels ||
        drawn.width !== width || drawn.height !== height)
      drawn = new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, pixels, width * height * 4), width, height);
    context2d.putImageData(drawn, 0, 0);
    if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
  }

  function step(time) {
    // The first call counts as one frame's worth, so the game shows at once.
    var elapsed = lastTime === null ? 1 / 60 : (time - lastTime) / 1000;
    lastTime = time;
    if (Module._tarnwick_advance(elapsed)) draw();
    afterFrames();
    window.requestAnimationFrame(step);
  }

  function afterFrames() {
    if (Module._tarnwick_take_storage_dirty()) Module.tarnwickStorage.save();
  }

  // A client position as a game point: origin bottom-left, y up.
  function pointOf(clientX, clientY) {
    var box = canvas.getBoundingClientRect();
    return [(clientX - box.left) * canvas.width / box.width, canvas.height - (clientY - box.top) * canvas.height / box.height];
  }

  var BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3;
  var nextFinger = 0;
  var fingers = new Map();     // touch identifier -> the game's finger number
  var mouseFinger = 0;         // the finger the held mouse button is, 0 when up
  var lastTouchTime = -Infinity;

  function send(phase, finger, clientX, clientY) {
    if (!started) return;
    var p = pointOf(clientX, clientY);
    Module._tarnwick_touch(phase, finger, p[0], p[1]);
  }

  function unlockAudio() {
    if (Module.tarnwickAudio) Module.tarnwickAudio.unlock();
  }

  function onTouch(phase) {
    return function (event) {
      event.preventDefault();  // no emulated mouse events, no scrolling or zooming
      lastTouchTime = performance.now();
      for (var i = 0; i < event.changedTouches.length; ++i) {
        var touch = event.changedTouches[i];
        var finger = fingers.get(touch.identifier);
        if (phase === BEGAN) {
          finger = ++nextFinger;
          fingers.set(touch.identifier, finger);
        }
        if (finger === undefined) continue;
        if (phase === ENDED || phase === CANCELLED) fingers.delete(touch.identifier);
        send(phase, finger, touch.clientX, touch.clientY);
      }
      if (phase === ENDED) unlockAudio();
    };
  }

  // A browser may still send mouse events after a touch; those are the same finger again.
  function fromTouch(event) {
    return (event.sourceCapabilities && event.sourceCapabilities.firesTouchEvents) ||
           performance.now() - lastTouchTime < 1000;
  }

  canvas.addEventListener('touchstart', onTouch(BEGAN), { passive: false });
  canvas.addEventListener('touchmove', onTouch(MOVED), { passive: false });
  canvas.addEventListener('touchend', onTouch(ENDED), { passive: false });
  canvas.addEventListener('touchcancel', onTouch(CANCELLED), { passive: false });

  canvas.addEventListener('mousedown', function (event) {
    if (event.button !== 0 || mouseFinger || fromTouch(event)) return;
    event.preventDefault();
    mouseFinger = ++nextFinger;
    send(BEGAN, mouseFinger, event.clientX, event.clientY);
  });
  window.addEventListener('mousemove', function (event) {
    if (mouseFinger && !fromTouch(event)) send(MOVED, mouseFinger, event.clientX, event.clientY);
  });
  window.addEventListener('mouseup', function (event) {
    if (event.button !== 0 || !mouseFinger) return;
    send(ENDED, mouseFinger, event.clientX, event.clientY);
    mouseFinger = 0;
    unlockAudio();
  });
  window.addEventListener('blur', function () {
    if (!mouseFinger) return;
    var box = canvas.getBoundingClientRect();
    send(CANCELLED, mouseFinger, box.left, box.top);
    mouseFinger = 0;
  });

  window.addEventListener('keyup', function (event) {
    unlockAudio();
    if (event.key !== 'Escape' && event.key !== 'Backspace') return;
    event.preventDefault();
    if (started) Module._tarnwick_back_key();
  });

  // The browser's back (button or gesture) is the back key: the page keeps one history entry
  // of its own in front, and going back from it comes back here.
  window.history.pushState({ tarnwick: true }, '');
  window.addEventListener('popstate', function () {
    if (started) Module._tarnwick_back_key();
    window.history.pushState({ tarnwick: true }, '');
  });

  document.addEventListener('visibilitychange', function () {
    if (Module.tarnwickAudio) Module.tarnwickAudio.setHidden(document.hidden);
    if (started) Module._tarnwick_set_hidden(document.hidden ? 1 : 0);
    lastTime = null;  // the time away is not played through
  });

  window.addEventListener('resize', fitToWindow);
  fitToWindow();
})();
