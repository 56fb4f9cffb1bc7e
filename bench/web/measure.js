#!/usr/bin/env node
// Figures of the browser build in headless chromium over scripts/serve-web.py (gzip) on 127.0.0.1:
// the first visit's transfer per file, load to the main menu on a first and a second visit (the
// second from the service worker's cache), frames per second and main-thread milliseconds per
// frame on the menu and on a board, and the heap at the menu and in play.
//   node bench/web/measure.js [WEB_DIR]
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const webDir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const nodeDir = execFileSync(path.join(root, 'scripts', 'install-web-deps.sh'), ['--node-dir']).toString().trim();
const puppeteer = require(path.join(nodeDir, 'node_modules', 'puppeteer-core'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const MB = (n) => (n / 1048576).toFixed(2) + ' MB';

async function waitLine(lines, pred, seconds) {
  for (let t = 0; t < seconds * 20; t++) {
    const hit = lines.find(pred);
    if (hit) return hit;
    await sleep(50);
  }
  throw new Error('timed out');
}

// Opens the page, taps the cover as soon as it shows, and returns the times (ms from navigation)
// of the cover and of the main menu.
async function visit(page, url, lines) {
  lines.length = 0;
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await waitLine(lines, (l) => l.text === 'ruvanta: ready', 60);
  const ready = Date.now() - t0;
  await page.mouse.click(10, 10);
  await waitLine(lines, (l) => / scene MainMenu$/.test(l.text), 30);
  return { ready, menu: Date.now() - t0 };
}

// Frames and main-thread busy time over `seconds`, from chromium's own counters.
async function frameFigures(page, cdp, seconds) {
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  await page.evaluate(() => { window.__frames = 0; const tick = () => { window.__frames++; requestAnimationFrame(tick); }; requestAnimationFrame(tick); });
  const a = await metrics();
  const f0 = await page.evaluate(() => window.__frames);
  await sleep(seconds * 1000);
  const b = await metrics();
  const f1 = await page.evaluate(() => window.__frames);
  const frames = f1 - f0;
  const wall = b.Timestamp - a.Timestamp;
  return { fps: frames / wall, taskMsPerFrame: (1000 * (b.TaskDuration - a.TaskDuration)) / frames,
           scriptMsPerFrame: (1000 * (b.ScriptDuration - a.ScriptDuration)) / frames,
           wasmHeap: await page.evaluate(() => Module.HEAP8.length), jsHeap: b.JSHeapUsedSize };
}

(async () => {
  const server = spawn('python3', [path.join(root, 'scripts', 'serve-web.py'), webDir],
    { env: { ...process.env, PORT: '0', ...(process.env.SERVE_LOG ? {} : { SERVE_WEB_QUIET: '1' }) }, stdio: ['ignore', 'pipe', 'inherit'] });
  const base = await new Promise((resolve) => server.stdout.on('data', (d) => {
    const m = /at (http:\S+)/.exec(d.toString());
    if (m) resolve(m[1]);
  }));
  // A fresh profile on disk, as a first visit from a real browser has (an off-the-record context
  // keeps its HTTP cache in memory, too small to hold the packed assets).
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ruvanta-measure-'));
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new', userDataDir: profile,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'] });
  const page = (await browser.pages())[0] || await browser.newPage();
  await page.setViewport({ width: 600, height: 800 });
  const lines = [];
  page.on('console', (m) => lines.push({ text: m.text() }));
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Performance.enable');
  const transfer = new Map();
  const urls = new Map();
  cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, { url: e.response.url, sw: e.response.fromServiceWorker }));
  cdp.on('Network.loadingFinished', (e) => {
    const r = urls.get(e.requestId);
    if (r && !r.sw) transfer.set(path.basename(new URL(r.url).pathname) || 'index.html', e.encodedDataLength);
  });

  // The service worker's own requests (storing the files) are part of the first visit too.
  const swBytes = new Map();
  browser.on('targetcreated', async (t) => {
    if (t.type() !== 'service_worker') return;
    const s = await t.createCDPSession();
    await s.send('Network.enable');
    const names = new Map();
    s.on('Network.responseReceived', (e) => names.set(e.requestId, e.response.url));
    s.on('Network.loadingFinished', (e) => {
      const u = names.get(e.requestId);
      if (u) swBytes.set(path.basename(new URL(u).pathname) || 'index.html', e.encodedDataLength);
    });
  });
  const first = await visit(page, base, lines);
  // The service worker fetches its list in the background on the first visit: wait for it.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await sleep(3000);
  console.log('first visit transfer (bytes on the wire, gzip):');
  let total = 0;
  for (const [name, bytes] of [...transfer.entries()].sort((a, b) => b[1] - a[1])) {
    console.log('  ' + name.padEnd(24) + String(bytes).padStart(10) + '  ' + MB(bytes));
    total += bytes;
  }
  let sw = 0;
  for (const bytes of swBytes.values()) sw += bytes;
  console.log('  service worker storing the files (revalidations): ' + sw + ' bytes over ' + swBytes.size + ' requests');
  total += sw;
  console.log('  total'.padEnd(26) + String(total).padStart(10) + '  ' + MB(total));
  console.log(`first visit: cover shown ${first.ready} ms, main menu ${first.menu} ms (tap at once)`);
  await sleep(4000);
  const menu = await frameFigures(page, cdp, 5);

  const second = await visit(page, base, lines);
  console.log(`second visit (service worker cache): cover shown ${second.ready} ms, main menu ${second.menu} ms`);

  await visit(page, base + '?args=--seed,525,--autoplay', lines);
  await waitLine(lines, (l) => / scene GameLayer$/.test(l.text), 30);
  await sleep(4000);
  const board = await frameFigures(page, cdp, 5);
  for (const [name, f] of [['menu', menu], ['board (autoplay)', board]]) {
    console.log(`${name}: ${f.fps.toFixed(1)} fps, main thread ${f.taskMsPerFrame.toFixed(2)} ms/frame ` +
      `(script ${f.scriptMsPerFrame.toFixed(2)} ms), wasm heap ${MB(f.wasmHeap)}, JS heap ${MB(f.jsHeap)}`);
  }
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
  server.kill();
})().catch((e) => { console.error(e); process.exit(1); });
