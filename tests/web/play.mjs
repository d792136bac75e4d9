// Plays the browser build in Chromium at a phone's size: the page loads, the splash gives way
// to the home screen, a tap on the play button starts a run, a held touch makes the cube jump,
// a death leads to the result screen with the GIF of the run saved, and a reload keeps the best
// score. The game's trace
// arrives as console lines. Screenshots and a measurement of the frame rate and the download
// size go to the output folder.
//
//   node play.mjs <build/web folder> <output folder>
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.argv[2] ?? path.join(here, '../../build/web'));
const outDir = path.resolve(process.argv[3] ?? path.join(webDir, 'test-output'));
fs.mkdirSync(outDir, { recursive: true });

const phone = { width: 412, height: 915 };
const canvasW = 1080, canvasH = 1920;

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
                '.data': 'application/octet-stream' };

// A static server on the loopback interface only; paths cannot leave the build folder.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const file = path.normalize(path.join(dir, decodeURIComponent(url.pathname)));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Where a point of the 1080x1920 canvas (y up) is on the page, with the 9:16 letterbox.
function toPage(x, y) {
  const scale = Math.min(phone.width / canvasW, phone.height / canvasH);
  const left = (phone.width - canvasW * scale) / 2, top = (phone.height - canvasH * scale) / 2;
  return { x: left + x * scale, y: top + (canvasH - y) * scale };
}

// The play button's centre, read from the home panel's layout (centre-anchored).
function playButton() {
  const layout = JSON.parse(
    fs.readFileSync(path.join(here, '../../assets/Prefabs/UI/Home Panel.json'), 'utf8'));
  const btn = (layout.children ?? []).find((c) => c.name === 'Play Btn');
  const [px, py] = btn?.position ?? [0, 0];
  return toPage(canvasW / 2 + px, canvasH / 2 + py);
}

const server = await serve(webDir);
const base = `http://127.0.0.1:${server.address().port}/quillbop.html`;
const browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
         '--no-first-run', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', '--disable-quic', '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.newContext({ viewport: phone, deviceScaleFactor: 1, isMobile: true,
                                           hasTouch: true });
const page = await context.newPage();
const events = [];
const problems = [];
page.on('console', (m) => {
  const text = m.text();
  for (const line of text.split('\n')) {
    if (!line.startsWith('{')) continue;
    try { events.push(JSON.parse(line)); } catch { /* not a trace line */ }
  }
  if (m.type() === 'error') problems.push(text);
});
page.on('pageerror', (e) => problems.push(String(e)));

async function waitFor(what, pred, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const hit = events.find(pred);
    if (hit) return hit;
    if (problems.length) fail(`${what}: page error: ${problems.join(' | ')}`);
    await page.waitForTimeout(100);
  }
  fail(`${what}: not seen within ${seconds} s (last events: ${JSON.stringify(events.slice(-5))})`);
}
const state = (name) => (e) => e.ev === 'state' && e.state === name;

const cdp = await context.newCDPSession(page);
async function touch(type, p) {
  await cdp.send('Input.dispatchTouchEvent',
                 { type, touchPoints: type === 'touchEnd' ? [] : [{ x: p.x, y: p.y }] });
}

const result = {};
try {
  const t0 = Date.now();
  await page.goto(`${base}?trace=1&seed=11&now=2026-03-02T10:00:00`);
  await waitFor('home screen', state('Home'), 90);
  result.secondsToHome = (Date.now() - t0) / 1000;
  await page.waitForTimeout(800);
  await page.screenshot({ path: path.join(outDir, 'home.png') });

  const btn = playButton();
  await touch('touchStart', btn);
  await page.waitForTimeout(80);
  await touch('touchEnd', btn);
  await waitFor('run start', state('Play'), 20);
  await page.waitForTimeout(2500);  // the row starts sliding

  // Frames per second while playing, from the game's own frame counter in the trace.
  const f0 = events[events.length - 1];
  const tStart = Date.now();
  const centre = toPage(canvasW / 2, canvasH / 2);
  await touch('touchStart', centre);
  await page.waitForTimeout(350);
  await touch('touchEnd', centre);
  await waitFor('jump', (e) => e.ev === 'jump', 10);
  await page.screenshot({ path: path.join(outDir, 'play.png') });
  await page.waitForTimeout(1500);
  const f1 = events[events.length - 1];
  result.playFps = (f1.f - f0.f) / ((Date.now() - tStart) / 1000);
  result.targetFps = 50;

  // Without more jumps the next wall ends the run.
  await waitFor('death', state('PlayDeadBegin'), 60);
  await waitFor('result screen', state('Result'), 20);
  // Without threads the GIF is encoded a step per frame; it is done before long.
  const gif = await waitFor('GIF of the run', (e) => e.ev === 'gif', 20);
  result.gifSaved = gif.saved === true;
  if (!result.gifSaved) fail(`the GIF of the run was not saved: ${JSON.stringify(gif)}`);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(outDir, 'result.png') });
  const best = [...events].reverse().find((e) => e.ev === 'save' && e.key === 'bestScore');
  const scored = events.filter((e) => e.ev === 'score').pop();
  result.score = scored ? scored.value : 0;
  if (!scored || scored.value <= 0) fail('the run scored nothing');

  // A reload reads the saves back from the browser's storage.
  events.length = 0;
  await page.reload();
  await waitFor('home after reload', state('Home'), 90);
  const loaded = await waitFor('best score after reload',
    (e) => e.ev === 'text' && /Best/i.test(e.path ?? '') && Number(String(e.value).replace(/,/g, '')) > 0,
    10).catch(() => null);
  result.bestAfterReload = loaded ? loaded.value : null;
  if (!loaded && !best) fail('no best score was saved');
} finally {
  const size = (f) => fs.existsSync(path.join(webDir, f)) ? fs.statSync(path.join(webDir, f)).size : 0;
  result.download = { wasm: size('quillbop.wasm'), data: size('quillbop.data'),
                      js: size('quillbop.js'), html: size('quillbop.html') };
  fs.writeFileSync(path.join(outDir, 'measurements.json'), JSON.stringify(result, null, 2) + '\n');
  console.log(JSON.stringify(result));
  await browser.close();
  server.close();
}
