// The page side of the browser backend (WebBackend), run before the game's own script:
// - Sound. Web Audio starts only after a user activation (pointerup, touchend, click, keydown;
//   not pointerdown or touchstart), and every sound or resume asked for before that is refused
//   with a console warning. Until the first activation, the page's audio contexts stay
//   suspended without asking and the sounds they start wait; the first activation anywhere on
//   the page resumes them, and the waiting sounds start then. A hidden page's contexts are
//   suspended and resumed when it is shown again.
// - The back gesture. The page keeps one history entry of its own and turns its popping into
//   the game's back key. When the game quits (the back key at home), the navigation goes back
//   to the browser: to the page before this one if there is one, otherwise the entry is let go
//   so that the next back gesture is the browser's own; the next touch takes it again.
// - Screen Wake Lock while a run is played, and full screen on the first tap of a phone's
//   browser tab. Where a feature is missing, nothing happens.
(function () {
  'use strict';
  var page = {};
  var hidden = false;
  var hadActivation = false;

  function activated() {
    if (navigator.userActivation) return navigator.userActivation.hasBeenActive;
    return hadActivation;
  }

  // ---- Sound
  var Native = window.AudioContext || window.webkitAudioContext;
  var contexts = [];
  var nativeResume = Native ? Native.prototype.resume : null;

  function runHeld(ctx) {
    var held = ctx.qbHeld || [];
    ctx.qbHeld = [];
    held.forEach(function (h) {
      var node = h[0];
      node.qbHeld = false;
      if (node.qbStopped) return;
      try { node.qbStart.apply(node, h[1]); } catch (e) { /* its buffer may be gone */ }
    });
  }

  function resumeAll() {
    if (hidden || !activated()) return;
    contexts.forEach(function (c) {
      if (c.state === 'suspended') nativeResume.call(c).catch(function () {});
    });
  }

  if (Native) {
    var Counted = function (options) {
      var c = options === undefined ? new Native() : new Native(options);
      contexts.push(c);
      c.addEventListener('statechange', function () { if (c.state === 'running') runHeld(c); });
      return c;
    };
    Counted.prototype = Native.prototype;
    window.AudioContext = Counted;
    if (window.webkitAudioContext) window.webkitAudioContext = Counted;
    Native.prototype.resume = function () {
      // Before an activation the browser refuses (and warns); the first activation resumes.
      if (hidden || !activated()) return Promise.resolve();
      return nativeResume.call(this);
    };
  }
  // Sound sources start through AudioScheduledSourceNode's start, or AudioBufferSourceNode's
  // own (with an offset): both wait while sound is not yet allowed.
  function holdStarts(proto) {
    if (!proto || !Object.prototype.hasOwnProperty.call(proto, 'start')) return;
    var start = proto.start, stop = proto.stop;
    proto.start = function () {
      var ctx = this.context;
      if (ctx && ctx.state !== 'running' && !activated() && contexts.indexOf(ctx) >= 0) {
        this.qbHeld = true;
        this.qbStart = start;
        (ctx.qbHeld = ctx.qbHeld || []).push([this, arguments]);
        return;
      }
      return start.apply(this, arguments);
    };
    proto.stop = function () {
      if (this.qbHeld) { this.qbStopped = true; return; }
      return stop.apply(this, arguments);
    };
  }
  if (window.AudioScheduledSourceNode) holdStarts(window.AudioScheduledSourceNode.prototype);
  if (window.AudioBufferSourceNode) holdStarts(window.AudioBufferSourceNode.prototype);

  page.setHidden = function (h) {
    hidden = h;
    if (h) {
      contexts.forEach(function (c) { if (c.state === 'running') c.suspend().catch(function () {}); });
    } else {
      resumeAll();
    }
  };
  page.audioStates = function () { return contexts.map(function (c) { return c.state; }); };

  // ---- The back gesture
  var armed = false, leaving = false;
  function arm() {
    if (armed) return;
    armed = true;
    history.pushState({ quillbop: true }, '');
  }
  window.addEventListener('popstate', function () {
    if (leaving) { leaving = false; return; }  // our own step back while handing over
    if (!armed) return;
    history.pushState({ quillbop: true }, '');
    window.dispatchEvent(new KeyboardEvent('keyup', { key: 'GoBack', code: 'GoBack' }));
  });
  page.handOverBack = function () {
    armed = false;
    if (history.length > 2) {
      history.go(-2);  // past our own entry to the page before
    } else {
      leaving = true;
      history.back();  // onto the page's first entry: the next back is the browser's
    }
  };
  page.backArmed = function () { return armed; };
  arm();

  // ---- pagehide and pageshow, for the backend (set when it opens)
  var onLeft = null;
  window.addEventListener('pagehide', function () { if (onLeft) onLeft(true); });
  window.addEventListener('pageshow', function (e) {
    if (e.persisted) { armed = false; arm(); }
    if (onLeft) onLeft(false);
  });
  page.onPageLeft = function (f) { onLeft = f; };

  // ---- Screen Wake Lock
  var lock = null, asking = false, wantLock = false;
  function updateLock() {
    if (!navigator.wakeLock || asking) return;
    if (wantLock && !lock && document.visibilityState === 'visible') {
      asking = true;
      navigator.wakeLock.request('screen').then(function (l) {
        asking = false;
        lock = l;
        l.addEventListener('release', function () { if (lock === l) lock = null; });
        if (!wantLock) updateLock();
      }, function () { asking = false; });
    } else if (!wantLock && lock) {
      var l = lock;
      lock = null;
      l.release().catch(function () {});
    }
  }
  page.setKeepAwake = function (on) { wantLock = on; updateLock(); };
  page.wakeLockHeld = function () { return lock !== null; };

  // ---- The first activation: sound, full screen, the back gesture's entry
  var askedFullscreen = false;
  function onActivation(e) {
    if (e.type === 'keydown' && e.key === 'Escape') return;  // not an activation
    hadActivation = true;
    resumeAll();
    if (!armed) arm();
    var el = document.documentElement;
    if (!askedFullscreen && e.type !== 'keydown' && el.requestFullscreen &&
        document.fullscreenEnabled && !document.fullscreenElement &&
        window.matchMedia('(display-mode: browser) and (pointer: coarse)').matches) {
      askedFullscreen = true;
      el.requestFullscreen({ navigationUI: 'hide' }).catch(function () {});
    }
  }
  ['pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, onActivation, true);
  });

  Module.qbPage = page;
})();
