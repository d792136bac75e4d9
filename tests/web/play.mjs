// Plays the browser build in Chromium at phones' sizes, as a phone's browser would run it:
// - the page loads behind a progress bar, the splash gives way to the home screen, the sound
//   starts on the first tap, a run is played (a held touch jumps; a hidden page pauses at once,
//   without frames, and stays paused on return), the result screen saves the GIF of the run;
// - the back gesture on the home screen leaves a live page;
// - the page is installable (no installability errors, the manifest as written), its service
//   worker controls it, a reload without network still reaches the home screen and plays a run,
//   and a new build served over the old one is taken into use with the best score kept;
// - the browser's storage failing: saves whose write failed reach it once writing works, and
//   saves that could not be read at a start are never replaced by that start's;
// - the console stays free of WebGL and Web Audio warnings;
// - every touch target is measured at 360 CSS pixels wide;
// - a load under a throttled network shows its progress from the first bytes.
// The game's trace arrives as console lines. Screenshots and measurements.json go to the
// output folder.
//
//   node play.mjs <build/web folder> <output folder>
// QB_WEB_SLOW=1 also times a load at 1.6 Mbit/s (about 40 s).
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] ?? path.join(here, '../../build/web'));
const outDir = path.resolve(process.argv[3] ?? path.join(webDir, 'test-output'));
fs.mkdirSync(outDir, { recursive: true });

const minTargetCss = 44;
// Touch targets of at least 44 CSS px at 360 wide are measured on every run, written to
// measurements.json, and any smaller one fails the test.
const touchTargetsEnforced = true;

function fail(msg) {
  console.error(`web test: ${msg}`);
  process.exit(1);
}

function findChromium() {
  if (process.env.QB_CHROMIUM) return process.env.QB_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* try the next name */ }
  }
  fail('no Chromium on PATH (install chromium or set QB_CHROMIUM)');
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };

// A static server on the loopback interface only; paths cannot leave the served folder, which
// the test may switch to another build.
let servedDir = webDir;
function serve() {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const dir = servedDir;
    const file = path.normalize(path.join(dir, decodeURIComponent(url.pathname)));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                         'Content-Length': fs.statSync(file).size, 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const cleanup = [];
const server = await serve();
const origin = `http://127.0.0.1:${server.address().port}`;
const base = `${origin}/quillbop.html`;
const launch = {
  executablePath: findChromium(),
  headless: true,
  // No autoplay switch: the sound must start from the first tap, as on a phone.
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
         '--no-first-run', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', '--disable-quic'],
};
const browser = await chromium.launch(launch);

// One phone: a browser context with touch, the game's trace as events, and helpers. A
// persistent one has a profile of its own, as installing needs (not a private window).
async function openPhone(viewport, options = {}, persistent = false) {
  const phone = { viewport, deviceScaleFactor: 1, isMobile: true, hasTouch: true, ...options };
  let context;
  if (persistent) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbop-profile-'));
    cleanup.push(() => fs.rmSync(profile, { recursive: true, force: true }));
    context = await chromium.launchPersistentContext(profile, { ...launch, ...phone });
  } else {
    context = await browser.newContext(phone);
  }
  const page = context.pages()[0] ?? await context.newPage();
  const p = { viewport, context, page, events: [], problems: [], warnings: [] };
  page.on('console', (m) => {
    const text = m.text();
    for (const line of text.split('\n')) {
      if (!line.startsWith('{')) continue;
      try { p.events.push(JSON.parse(line)); } catch { /* not a trace line */ }
    }
    if (m.type() === 'error') p.problems.push(text);
    if (m.type() === 'warning') p.warnings.push(text);
  });
  page.on('pageerror', (e) => p.problems.push(String(e)));
  p.cdp = await context.newCDPSession(page);
  return p;
}

async function waitFor(p, what, pred, seconds, from = 0) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const hit = p.events.slice(from).find(pred);
    if (hit) return hit;
    if (p.problems.length) fail(`${what}: page error: ${p.problems.join(' | ')}`);
    await p.page.waitForTimeout(100);
  }
  await p.page.screenshot({ path: path.join(outDir, 'failure.png') }).catch(() => {});
  fail(`${what}: not seen within ${seconds} s (last events: ${JSON.stringify(p.events.slice(-5))})`);
}
async function waitUntil(p, what, fn, seconds, arg) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const v = await p.page.evaluate(fn, arg).catch(() => undefined);
    if (v) return v;
    if (Date.now() > until) fail(`${what}: not within ${seconds} s`);
    await p.page.waitForTimeout(200);
  }
}
const state = (name) => (e) => e.ev === 'state' && e.state === name;
const app = (action) => (e) => e.ev === 'app' && e.action === action;
// Animation frames the page has run since it loaded (the game runs one per frame at most);
// while window.qbHolding is set they are held back, as a phone does for a hidden page.
async function frames(p) {
  return p.page.evaluate(() => {
    if (!window.qbRaf) {
      window.qbRaf = window.requestAnimationFrame;
      window.qbFrames = 0;
      window.qbHeld = [];
      window.requestAnimationFrame = (cb) => {
        if (window.qbHolding) { window.qbHeld.push(cb); return 0; }
        return window.qbRaf.call(window, (t) => { window.qbFrames++; cb(t); });
      };
    }
    return window.qbFrames;
  });
}

// The middle of the page: the play area during a run.
const middle = (p) => ({ x: p.viewport.width / 2, y: p.viewport.height / 2 });

// Every touch target on the screen now, where a touch reaches it, in CSS pixels.
async function touchTargets(p, screen) {
  const list = JSON.parse(await p.page.evaluate(() => Module.ccall('qb_touch_targets', 'string', [], [])));
  const ratio = await p.page.evaluate(() => window.devicePixelRatio);
  return list.map((t) => ({ screen, path: t.path,
                            width: +((t.right - t.left) / ratio).toFixed(1),
                            height: +((t.bottom - t.top) / ratio).toFixed(1),
                            centre: { x: (t.left + t.right) / 2 / ratio,
                                      y: (t.top + t.bottom) / 2 / ratio } }));
}

// The home screen's play button, where the screen UI has it.
async function playButton(p) {
  const btn = (await touchTargets(p, 'home')).find((t) => /Play Btn$/.test(t.path));
  if (!btn) fail('no play button among the touch targets');
  return btn.centre;
}

async function touch(p, type, at) {
  await p.cdp.send('Input.dispatchTouchEvent',
                   { type, touchPoints: type === 'touchEnd' ? [] : [{ x: at.x, y: at.y }] });
}
async function tap(p, at, holdMs = 80) {
  await touch(p, 'touchStart', at);
  await p.page.waitForTimeout(holdMs);
  await touch(p, 'touchEnd', at);
}

// Taps until the game reacts (a screen fading in takes no taps yet); the event it waited for.
async function tapUntil(p, what, at, pred) {
  for (let attempt = 0; attempt < 6; ++attempt) {
    const from = p.events.length;
    await tap(p, at);
    const until = Date.now() + 5000;
    while (Date.now() < until) {
      const hit = p.events.slice(from).find(pred);
      if (hit) return hit;
      await p.page.waitForTimeout(100);
    }
  }
  return waitFor(p, what, pred, 1, p.events.length);
}

const audioStates = (p) => p.page.evaluate(() => Module.qbPage.audioStates());

// Loads the page and waits for the home screen; seconds from navigation.
async function loadHome(p, what, reload = false) {
  const from = p.events.length;
  const t0 = Date.now();
  if (reload) await p.page.reload();
  else await p.page.goto(`${base}?trace=1&seed=11&now=2026-03-02T10:00:00`);
  await waitFor(p, what, state('Home'), 120, from);
  const seconds = (Date.now() - t0) / 1000;
  await frames(p);
  return seconds;
}

// The sound is suspended until the first tap and runs after it (a tap on the play button).
async function startRunWithFirstTap(p, label, mayRunBefore = false) {
  const before = await audioStates(p);
  if (before.length === 0) fail(`${label}: the page made no audio context`);
  if (!mayRunBefore && before.some((s) => s === 'running'))
    fail(`${label}: the sound ran before any tap: ${before}`);
  await tapUntil(p, `${label}: run start`, await playButton(p), state('Play'));
  const after = await waitUntil(p, `${label}: sound after the first tap`, async () => {
    const s = Module.qbPage.audioStates();
    return s.length && s.every((x) => x === 'running') ? s : null;
  }, 10);
  return { before, after };
}

// A hidden page gets no frames: the pause must come from the event itself. Frames are held
// back, the page is hidden, and the pause (time scale 0) must be in the trace with no frame
// run since; the sound is suspended. Shown again, the run stays paused until a tap.
async function checkHiddenPause(p, label) {
  await p.page.evaluate(() => { window.qbHolding = true; });
  // Once the game has asked for its next frame, none is in flight.
  await waitUntil(p, `${label}: frames held`, () => window.qbHeld.length > 0, 20);
  const from = p.events.length;
  const framesBefore = await frames(p);
  await p.page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFor(p, `${label}: pause while hidden`,
                (e) => e.ev === 'timescale' && e.value === 0, 5, from);
  await waitFor(p, `${label}: app pause while hidden`, app('pause'), 5, from);
  if ((await frames(p)) !== framesBefore) fail(`${label}: frames ran while hidden`);
  const hiddenAudio = await audioStates(p);
  if (hiddenAudio.some((s) => s === 'running')) fail(`${label}: sound runs while hidden`);
  await p.page.waitForTimeout(500);
  await p.page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
    window.qbHolding = false;
    for (const cb of window.qbHeld.splice(0)) window.requestAnimationFrame(cb);
  });
  await waitFor(p, `${label}: app resume`, app('resume'), 5, from);
  await p.page.waitForTimeout(1000);
  if ((await frames(p)) <= framesBefore) fail(`${label}: no frames after the page came back`);
  if (p.events.slice(from).some((e) => e.ev === 'timescale' && e.value !== 0))
    fail(`${label}: the run went on by itself after the page came back`);
  await waitUntil(p, `${label}: sound back after showing`,
                  () => Module.qbPage.audioStates().every((x) => x === 'running'), 10);
  const resumeFrom = p.events.length;
  await tap(p, middle(p));
  await waitFor(p, `${label}: resume by a tap`, (e) => e.ev === 'timescale' && e.value === 1, 10,
                resumeFrom);
  return { soundWhileHidden: hiddenAudio };
}

// The back gesture on the home screen: the game hands it to the browser, never quitting into a
// dead page. With a page before this one the browser goes back to it, and coming forward
// finds the game live again; without one the page stays and runs on. Either way the next
// touch takes the gesture back for the game.
async function checkBackOnHome(p, label) {
  const from = p.events.length;
  const url = p.page.url();
  const before = await frames(p);
  await p.page.evaluate(() => history.back());
  await p.page.waitForTimeout(2500);
  if (p.events.slice(from).some((e) => e.ev === 'quit')) fail(`${label}: the back gesture quit`);
  if (p.page.url() === url) {
    await waitFor(p, `${label}: back on home handed to the browser`, app('quitHandedOver'), 10, from);
    const frame = await frames(p);
    await p.page.waitForTimeout(1000);
    if (frame <= before || (await frames(p)) <= frame)
      fail(`${label}: no frames after the back gesture on home`);
    return { outcome: 'stayed' };
  }
  // Gone back to the page before; forward again, the game is there (kept or loaded anew).
  const back = p.page.url();
  const again = p.events.length;
  await p.page.goForward();
  if (p.page.url() !== url) fail(`${label}: forward from ${back} did not come back`);
  const live = await waitUntil(p, `${label}: a live page after coming back`, async () =>
    (typeof Module !== 'undefined' && window.quillbopStarted) ? 'yes' : null, 120);
  await waitFor(p, `${label}: home after coming back`, state('Home'), 120, again).catch(() => {});
  const frame = await frames(p);
  await p.page.waitForTimeout(1000);
  if (!live || (await frames(p)) <= frame) fail(`${label}: no frames after coming back`);
  await p.page.waitForTimeout(1200);
  return { outcome: 'wentBack', to: back };
}

// One run to its end: held touches until a jump, then the next wall ends it.
async function playRun(p, label, result) {
  await p.page.waitForTimeout(2500);  // the row starts sliding
  const f0 = p.events[p.events.length - 1];
  const tStart = Date.now();
  const centre = middle(p);
  const from = p.events.length;
  await tap(p, centre, 350);
  await waitFor(p, `${label}: jump`, (e) => e.ev === 'jump', 10, from);
  if (result) await p.page.screenshot({ path: path.join(outDir, 'play.png') });
  await p.page.waitForTimeout(1500);
  const f1 = p.events[p.events.length - 1];
  if (result) {
    result.playFps = (f1.f - f0.f) / ((Date.now() - tStart) / 1000);
    result.targetFps = 50;
  }
  await waitFor(p, `${label}: death`, state('PlayDeadBegin'), 60, from);
  await waitFor(p, `${label}: result screen`, state('Result'), 20, from);
}

const result = { phones: {} };
try {
  // ---- A phone at 412x915: load, install, play, reload, offline, a new build.
  const a = await openPhone({ width: 412, height: 915 }, {}, true);
  result.secondsToHome = await loadHome(a, 'home screen');
  await a.page.waitForTimeout(800);
  await a.page.screenshot({ path: path.join(outDir, 'home.png') });
  const phoneA = result.phones['412x915'] = {};

  phoneA.sound = await startRunWithFirstTap(a, '412');
  await waitFor(a, '412: screen kept awake in play', app('keepAwake'), 10);
  phoneA.hiddenPause = await checkHiddenPause(a, '412');
  await playRun(a, '412', result);
  const gif = await waitFor(a, 'GIF of the run', (e) => e.ev === 'gif', 20);
  result.gifSaved = gif.saved === true;
  if (!result.gifSaved) fail(`the GIF of the run was not saved: ${JSON.stringify(gif)}`);
  await a.page.waitForTimeout(1500);
  await a.page.screenshot({ path: path.join(outDir, 'result.png') });
  const scored = a.events.filter((e) => e.ev === 'score').pop();
  result.score = scored ? scored.value : 0;
  if (!scored || scored.value <= 0) fail('the run scored nothing');
  if (!a.events.some(app('allowSleep'))) fail('the screen was not let sleep after the run');

  // Installable: the manifest as written, no installability errors, a controlling worker.
  const manifest = await a.page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  const written = JSON.parse(fs.readFileSync(path.join(here, '../../web/manifest.webmanifest')));
  if (JSON.stringify(manifest) !== JSON.stringify(written)) fail('the served manifest differs');
  for (const [k, v] of Object.entries({ display: 'fullscreen', orientation: 'portrait',
                                        start_url: './quillbop.html', scope: './' })) {
    if (manifest[k] !== v) fail(`manifest ${k} is ${manifest[k]}, not ${v}`);
  }
  const sizes = manifest.icons.map((i) => `${i.sizes} ${i.purpose}`).sort();
  if (sizes.join() !== '192x192 any,512x512 any,512x512 maskable')
    fail(`manifest icons: ${sizes.join()}`);
  await waitUntil(a, 'the service worker controls the page',
                  () => navigator.serviceWorker.controller?.state === 'activated', 60);
  const installability = await a.cdp.send('Page.getInstallabilityErrors');
  result.installabilityErrors = installability.installabilityErrors;
  if (result.installabilityErrors.length)
    fail(`installability errors: ${JSON.stringify(result.installabilityErrors)}`);
  result.cachedBytes = await a.page.evaluate(async () => {
    let bytes = 0;
    for (const key of await caches.keys()) {
      const cache = await caches.open(key);
      for (const req of await cache.keys()) bytes += (await (await cache.match(req)).blob()).size;
    }
    return bytes;
  });

  // A reload is served by the worker; the best score is read back from IndexedDB.
  a.events.length = 0;
  result.secondsToHomeFromCache = await loadHome(a, 'home after reload', true);
  const bestText = (e) => e.ev === 'text' && /Best/i.test(e.path ?? '') &&
                          Number(String(e.value).replace(/,/g, '')) > 0;
  const loaded = await waitFor(a, 'best score after reload', bestText, 10);
  result.bestAfterReload = loaded.value;

  phoneA.back = await checkBackOnHome(a, '412');

  // Without a network, a reload still reaches the home screen and plays a run.
  await a.context.setOffline(true);
  a.events.length = 0;
  result.secondsToHomeOffline = await loadHome(a, 'home offline', true);
  await a.page.waitForTimeout(1200);  // the home panel takes taps once it has faded in
  let from;
  await tapUntil(a, 'offline: run start', await playButton(a), state('Play'));
  await playRun(a, 'offline');
  await a.context.setOffline(false);

  // A new build served over the old one: found on the next start, taken into use once that
  // page has loaded, and served whole from the start after it, with the saves kept.
  const newDir = fs.mkdtempSync(path.join(os.tmpdir(), 'quillbop-web-'));
  cleanup.push(() => fs.rmSync(newDir, { recursive: true, force: true }));
  for (const f of fs.readdirSync(webDir)) {
    if (fs.statSync(path.join(webDir, f)).isFile()) fs.copyFileSync(path.join(webDir, f), path.join(newDir, f));
  }
  const html = fs.readFileSync(path.join(newDir, 'quillbop.html'), 'utf8');
  fs.writeFileSync(path.join(newDir, 'quillbop.html'),
                   html.replace('<title>Quillbop</title>', '<title>Quillbop, second build</title>'));
  const sw = fs.readFileSync(path.join(newDir, 'sw.js'), 'utf8');
  const oldVersion = /const VERSION = '([0-9a-f]+)'/.exec(sw)[1];
  fs.writeFileSync(path.join(newDir, 'sw.js'), sw.replace(oldVersion, `${oldVersion}b`));
  servedDir = newDir;
  a.events.length = 0;
  await loadHome(a, 'home before the update', true);
  // The new version is the old one and a 'b' (a hex version may itself end in 'b').
  await waitUntil(a, 'the new build takes over the cache', async (version) => {
    const keys = await caches.keys();
    return keys.length === 1 && keys[0].endsWith(version) ? keys : null;
  }, 60, `${oldVersion}b`);
  a.events.length = 0;
  await loadHome(a, 'home of the new build', true);
  if (!(await a.page.title()).includes('second build')) fail('the new build was not served');
  const kept = await waitFor(a, 'best score after the update', bestText, 10);
  result.bestAfterUpdate = kept.value;
  servedDir = webDir;
  result.warnings = a.warnings;
  await a.context.close();

  // ---- A narrow phone at 360x800: the same checks of sound, pause and back, and every
  // touch target's size on home, settings and result.
  const b = await openPhone({ width: 360, height: 800 });
  await loadHome(b, '360: home screen');
  await b.page.waitForTimeout(800);
  const phoneB = result.phones['360x800'] = {};
  const targets = await touchTargets(b, 'home');
  phoneB.back = await checkBackOnHome(b, '360');
  // A page the browser itself brought back may be allowed sound at once.
  phoneB.sound = await startRunWithFirstTap(b, '360', phoneB.back.outcome === 'wentBack');
  phoneB.hiddenPause = await checkHiddenPause(b, '360');
  // The back gesture was taken again by the taps: in a run it pauses.
  from = b.events.length;
  await b.page.evaluate(() => history.back());
  await waitFor(b, '360: back gesture pauses the run', (e) => e.ev === 'timescale' && e.value === 0,
                10, from);
  await tapUntil(b, '360: resume after the back gesture', middle(b),
                 (e) => e.ev === 'timescale' && e.value === 1);
  await playRun(b, '360');
  await b.page.waitForTimeout(1500);
  targets.push(...await touchTargets(b, 'result'));
  await b.page.screenshot({ path: path.join(outDir, 'result-360.png') });
  // Home again, then settings through the gear.
  from = b.events.length;
  await b.page.evaluate(() => history.back());  // the back gesture on the result goes home
  await waitFor(b, '360: home from the result', state('Home'), 20, from);
  await b.page.waitForTimeout(1500);
  // Back home after a run, an offer may cover the home screen: the back gesture closes it.
  const shown = b.events.filter((e) => e.ev === 'panel').pop();
  if (shown && shown.stack[shown.stack.length - 1] !== 'Home Panel') {
    await b.page.evaluate(() => history.back());
    await b.page.waitForTimeout(1000);
  }
  const gear = targets.find((t) => t.screen === 'home' && /Setting/i.test(t.path));
  if (!gear) fail('360: no settings button among the home screen\'s touch targets');
  await tapUntil(b, '360: settings', gear.centre,
                 (e) => e.ev === 'panel' && /Setting/i.test(e.name) && e.action === 'show');
  await b.page.waitForTimeout(800);
  targets.push(...await touchTargets(b, 'settings'));
  await b.page.screenshot({ path: path.join(outDir, 'settings-360.png') });
  const small = targets.filter((t) => t.width < minTargetCss || t.height < minTargetCss);
  phoneB.touchTargets = { enforced: touchTargetsEnforced, minimumCss: minTargetCss,
                          screens: [...new Set(targets.map((t) => t.screen))],
                          tooSmall: small.map(({ centre, ...t }) => t) };
  if (small.length) {
    const list = small.map((t) => `${t.screen} ${t.path} ${t.width}x${t.height}`).join('; ');
    if (touchTargetsEnforced) fail(`touch targets under ${minTargetCss} CSS px at 360 wide: ${list}`);
    console.log(`web test: not yet enforced: touch targets under ${minTargetCss} CSS px: ${list}`);
  }
  result.warnings.push(...b.warnings);
  await b.context.close();

  // A quiet console: none of the warnings WebGL or Web Audio give about the game's own calls.
  const noisy = result.warnings.filter((w) => /READ-usage|AudioContext|WebGL:/i.test(w));
  if (noisy.length) fail(`console warnings: ${[...new Set(noisy)].join(' | ')}`);

  // ---- The browser's storage failing: faults named in the address (`fault=puts`: every write
  // into the saves' database fails until the test lifts it; `fault=opensN`: the next N opens
  // of it fail), set up by an init script that wraps IndexedDB; the saves it holds are read
  // straight from it.
  result.storageFaults = {};
  const st = await openPhone({ width: 360, height: 800 });
  await st.context.addInitScript(() => {
    const fault = new URLSearchParams(location.search).get('fault') || '';
    window.qbFailPuts = fault === 'puts';
    window.qbFailOpens = fault.startsWith('opens') ? Number(fault.slice(5)) : 0;
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.qbRealOpen = open;
    IDBFactory.prototype.open = function (...args) {
      if (args[0] === '/data' && window.qbFailOpens > 0) {
        window.qbFailOpens -= 1;
        throw new DOMException('test: the storage is unavailable', 'UnknownError');
      }
      return open.apply(this, args);
    };
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (window.qbFailPuts) throw new DOMException('test: the disk is full', 'QuotaExceededError');
      return put.apply(this, args);
    };
  });
  // The advertising id in the stored plain store, or null.
  const storedId = (p) => p.page.evaluate(() => new Promise((done) => {
    const req = indexedDB.qbRealOpen('/data');
    req.onerror = () => done(null);
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return done(null); }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/PlainPrefs.json');
      get.onsuccess = () => {
        db.close();
        if (!get.result) return done(null);
        const text = new TextDecoder().decode(get.result.contents);
        done(/"advertisingId"[^}]*"value":\s*"([^"]+)"/.exec(text)?.[1] ?? null);
      };
      get.onerror = () => { db.close(); done(null); };
    };
  }));
  const expected = /browser storage failed|saved game could not be read/;
  const dropExpected = (p) => { p.problems = p.problems.filter((t) => !expected.test(t)); };
  const loadWith = async (fault, what) => {
    const from = st.events.length;
    // No seed: a fresh start makes an advertising id of its own, unlike the one saved.
    await st.page.goto(`${base}?trace=1&fault=${fault}`);
    const until = Date.now() + 120000;
    while (!st.events.slice(from).some(state('Home'))) {
      dropExpected(st);
      if (st.problems.length) fail(`${what}: page error: ${st.problems.join(' | ')}`);
      if (Date.now() > until) fail(`${what}: no home screen within 120 s`);
      await st.page.waitForTimeout(100);
    }
    await st.page.waitForTimeout(3000);  // past the saves of the first seconds
    dropExpected(st);
  };
  // Every write fails at first; the game's saves reach the storage once writing works again,
  // with no new save to carry them.
  await loadWith('puts', 'storage: home with failing writes');
  if (await storedId(st)) fail('storage: a write went through while writes fail');
  const madeId = st.events.filter((e) => e.ev === 'save' && e.key === 'advertisingId').pop()
                   ?.value?.value;
  if (!madeId) fail('storage: the first start saved no advertising id');
  // The page is hidden (its frames held back, as a phone does) and writing works again:
  // failed copies are tried again at most 30 s apart, from a timer while no frame runs, and
  // the game's next save of its own (the usage time, after a minute of play) must not be what
  // carries them.
  await frames(st);  // from here on the page's frames are counted and can be held
  await st.page.evaluate(() => { window.qbHolding = true; });
  await waitUntil(st, 'storage: frames held', () => window.qbHeld.length > 0, 20);
  const framesHeld = await frames(st);
  await st.page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const liftedAt = Date.now(), savesAtLift = st.events.length;
  await st.page.evaluate(() => { window.qbFailPuts = false; });
  for (;;) {
    dropExpected(st);
    if (await storedId(st) === madeId) break;
    if (Date.now() - liftedAt > 35000) fail('storage: the failed saves were not written again');
    await st.page.waitForTimeout(250);
  }
  result.storageFaults.secondsToWriteAgainHidden = (Date.now() - liftedAt) / 1000;
  if ((await frames(st)) !== framesHeld) fail('storage: frames ran while hidden');
  const carrier = st.events.slice(savesAtLift).find((e) => e.ev === 'save');
  if (carrier) fail(`storage: the failed saves came only with a later save (${carrier.key})`);
  await st.page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
    window.qbHolding = false;
    for (const cb of window.qbHeld.splice(0)) window.requestAnimationFrame(cb);
  });
  // The saves cannot be read at a start (its first opens fail, the later ones work: the
  // copy after the start's first saves opens the storage fine): the saves are still there
  // afterwards, never replaced by that start's fresh ones.
  for (const opens of [1, 5]) {
    await loadWith(`opens${opens}`, `storage: home after ${opens} failed opens`);
    const kept = await storedId(st);
    result.storageFaults[`after${opens}FailedOpens`] = kept === madeId ? 'kept' : kept;
    if (kept !== madeId) fail(`storage: ${opens} failed opens replaced the saves (${kept}, not ${madeId})`);
  }
  await st.context.close();

  // ---- Loads under a throttled network (no service worker): the progress bar from the first
  // bytes to the home screen.
  result.throttledLoads = [];
  const networks = [{ name: '9 Mbit/s, 60 ms', mbit: 9, latency: 60 }];
  if (process.env.QB_WEB_SLOW === '1') networks.push({ name: '1.6 Mbit/s, 150 ms', mbit: 1.6, latency: 150 });
  for (const net of networks) {
    const c = await openPhone({ width: 412, height: 915 }, { serviceWorkers: 'block' });
    await c.cdp.send('Network.enable');
    await c.cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: net.latency, downloadThroughput: net.mbit * 1e6 / 8,
      uploadThroughput: net.mbit * 1e6 / 8 });
    const t0 = Date.now();
    const samples = [];
    const goto = c.page.goto(`${base}?trace=1&seed=11`);
    let firstProgress = null, full = null;
    while (!c.events.some(state('Home'))) {
      const share = await c.page.evaluate(() => window.quillbopProgress ?? null).catch(() => null);
      const t = (Date.now() - t0) / 1000;
      if (share !== null) samples.push([t, share]);
      if (share > 0 && firstProgress === null) firstProgress = t;
      if (share >= 1 && full === null) full = t;
      if (t > 180) fail(`${net.name}: no home screen within 180 s`);
      await c.page.waitForTimeout(250);
    }
    await goto;
    const home = (Date.now() - t0) / 1000;
    for (let i = 1; i < samples.length; ++i) {
      if (samples[i][1] < samples[i - 1][1]) fail(`${net.name}: the progress went back`);
    }
    const steps = new Set(samples.map((s) => s[1])).size;
    if (firstProgress === null || full === null || steps < 4)
      fail(`${net.name}: the progress bar did not follow the download (${steps} steps)`);
    result.throttledLoads.push({ network: net.name, secondsToFirstProgress: firstProgress,
                                 secondsToFullProgress: full, secondsToHome: home,
                                 progressSteps: steps });
    await c.context.close();
  }
} finally {
  const size = (f) => fs.existsSync(path.join(webDir, f)) ? fs.statSync(path.join(webDir, f)).size : 0;
  result.download = { wasm: size('quillbop.wasm'), data: size('quillbop.data'),
                      js: size('quillbop.js'), html: size('quillbop.html') };
  fs.writeFileSync(path.join(outDir, 'measurements.json'), JSON.stringify(result, null, 2) + '\n');
  console.log(JSON.stringify(result));
  await browser.close();
  for (const f of cleanup) f();
  server.close();
}
