// The browser build as the game server's client: the page is served by quillbop-server itself
// (--web) and opened with ?gameServices=origin; the game signs in through the browser's fetch
// and its first board load is answered (not a failure), and its player appears in Redis.
//
//   node server.mjs <server address> <redis port> <chromium>
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';

const [address, redisPort, chromiumPath] = process.argv.slice(2);

function fail(msg) {
  console.error(`web server test: ${msg}`);
  process.exit(1);
}

const browser = await chromium.launch({
  executablePath: chromiumPath,
  headless: true,
  args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist',
         '--no-first-run', '--disable-background-networking', '--disable-component-update',
         '--disable-sync', '--disable-quic'],
});
const page = await (await browser.newContext({ viewport: { width: 412, height: 915 } })).newPage();
const events = [];
page.on('console', (m) => {
  for (const line of m.text().split('\n')) {
    if (!line.startsWith('{')) continue;
    try { events.push(JSON.parse(line)); } catch { /* not a trace line */ }
  }
});
try {
  await page.goto(`${address}/quillbop.html?trace=1&seed=4&gameServices=origin`);
  const until = Date.now() + 120000;
  let load;
  while (Date.now() < until && !load) {
    load = events.find((e) => e.ev === 'leaderboard' && e.action === 'load');
    await page.waitForTimeout(100);
  }
  if (!load) fail(`no board load within 120 s (last events: ${JSON.stringify(events.slice(-5))})`);
  if (load.count < 0) fail(`the board load failed: ${JSON.stringify(load)}`);
  const players = execFileSync('redis-cli', ['-p', redisPort, 'GET', 'qb:players'],
                               { encoding: 'utf8' }).trim();
  if (players !== '1') fail(`expected one signed-in player in Redis, found ${players}`);
  console.log(`web server test: signed in and loaded the board through fetch: ${JSON.stringify(load)}`);
} finally {
  await browser.close();
}
