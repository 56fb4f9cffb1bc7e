#!/usr/bin/env node
// Figures of the browser build in headless chromium over scripts/serve-web.py (gzip) on 127.0.0.1,
// each from a fresh on-disk profile (an off-the-record context keeps its HTTP cache in memory, too
// small for the game), medians of RUNS runs (default 3):
//   transfer  bytes on the wire (gzip) before "Tap to start" and over the whole first visit (the
//             background downloads and the service worker's storing included); the second visit
//             to the main menu from the service worker's cache
//   network   "Tap to start" from navigation on an emulated slow phone link (1.6 Mbit/s, 150 ms
//             round trip) and a good one (9 Mbit/s, 60 ms)
//   tap       the tap on the cover to the main menu's first frame, at 1x and 6x CPU slowdown
//   frames    frames per second and main-thread milliseconds per frame on the main menu and on an
//             autoplayed board, at 1x and 4x CPU slowdown, and the heaps
//   node bench/web/measure.js [WEB_DIR] [transfer|network|tap|frames ...]   (default: all four)
// WebGL runs in chromium's GPU process on SwiftShader, composited there as a phone's GPU would
// (--use-angle=swiftshader); WEBGL=fallback keeps headless chromium's own fallback instead, which
// draws in the page's process and reads every frame back for a software compositor.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const argv = process.argv.slice(2);
const webDir = path.resolve(argv[0] && !MODES().includes(argv[0]) ? argv.shift() : path.join(root, 'build', 'web'));
const modes = argv.length ? argv : MODES();
const RUNS = Number(process.env.RUNS || 3);
const nodeDir = execFileSync(path.join(root, 'scripts', 'install-web-deps.sh'), ['--node-dir']).toString().trim();
const puppeteer = require(path.join(nodeDir, 'node_modules', 'puppeteer-core'));
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const MB = (n) => (n / 1e6).toFixed(2) + ' MB';
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };
const range = (xs) => `median ${median(xs).toFixed(0)} (${Math.min(...xs).toFixed(0)}-${Math.max(...xs).toFixed(0)})`;

function MODES() { return ['transfer', 'network', 'tap', 'frames']; }

// Marks the page's moments on its own clock: the tap on the cover, "Tap to start", the first frame
// drawn after the main menu became the running scene, and every background pack's arrival.
function instrument() {
  window.__marks = {};
  const log = console.log.bind(console);
  console.log = (...a) => {
    const line = String(a[0]);
    const now = performance.now();
    if (line === 'ruvanta: ready') window.__marks.ready = now;
    if (line === 'ruvanta: every asset is in') window.__marks.allIn = now;
    if (/ scene MainMenu$/.test(line) && !window.__marks.menuScene) {
      window.__marks.menuScene = now;
      requestAnimationFrame(() => requestAnimationFrame(() => { window.__marks.menu = performance.now(); }));
    }
    log(...a);
  };
  document.addEventListener('click', () => { if (!window.__marks.tap) window.__marks.tap = performance.now(); }, true);
}

async function waitMark(page, name, seconds) {
  for (let t = 0; t < seconds * 20; t++) {
    const v = await page.evaluate((n) => window.__marks && window.__marks[n], name).catch(() => undefined);
    if (v !== undefined && v !== null) return v;
    await sleep(50);
  }
  throw new Error('timed out waiting for ' + name);
}

// Builds that load later screens in the background say so (window.ruvantaPacks); older ones have
// everything in at "Tap to start".
async function allAssetsIn(page) {
  if (await page.evaluate(() => typeof window.ruvantaPacks === 'undefined')) return;
  await waitMark(page, 'allIn', 300);
}

async function withServer(fn) {
  const server = spawn('python3', [path.join(root, 'scripts', 'serve-web.py'), webDir],
    { env: { ...process.env, PORT: '0', ...(process.env.SERVE_LOG ? {} : { SERVE_WEB_QUIET: '1' }) }, stdio: ['ignore', 'pipe', 'inherit'] });
  const base = await new Promise((resolve) => server.stdout.on('data', (d) => {
    const m = /at (http:\S+)/.exec(d.toString());
    if (m) resolve(m[1]);
  }));
  try { return await fn(base); } finally { server.kill(); }
}

// A browser on a fresh profile; `fn(browser, page, cdp)`.
async function withBrowser(fn) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ruvanta-measure-'));
  const gpu = process.env.WEBGL === 'fallback' ? [] : ['--enable-unsafe-swiftshader', '--use-angle=swiftshader'];
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: 'new', userDataDir: profile,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', ...gpu] });
  try {
    const page = (await browser.pages())[0] || await browser.newPage();
    await page.setViewport({ width: 600, height: 800 });
    await page.evaluateOnNewDocument(instrument);
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Performance.enable');
    return await fn(browser, page, cdp);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Bytes on the wire per file, for the page's requests and the service worker's, each stamped with
// the page clock's time of its arrival.
function countTransfer(browser, cdp) {
  const files = [];
  const follow = (session, who) => {
    const urls = new Map();
    session.on('Network.responseReceived', (e) => urls.set(e.requestId, { url: e.response.url, sw: e.response.fromServiceWorker }));
    session.on('Network.loadingFinished', (e) => {
      const r = urls.get(e.requestId);
      if (r && !r.sw) files.push({ who, name: path.basename(new URL(r.url).pathname) || 'index.html', bytes: e.encodedDataLength, at: Date.now() });
    });
  };
  follow(cdp, 'page');
  browser.on('targetcreated', async (t) => {
    if (t.type() !== 'service_worker') return;
    const s = await t.createCDPSession();
    await s.send('Network.enable');
    follow(s, 'worker');
  });
  return files;
}

async function transfer(base) {
  const before = [], whole = [], second = [];
  let lastFiles = null;
  for (let run = 0; run < RUNS; run++) {
    await withBrowser(async (browser, page, cdp) => {
      const files = countTransfer(browser, cdp);
      const t0 = Date.now();
      await page.goto(base, { waitUntil: 'domcontentloaded' });
      await waitMark(page, 'ready', 120);
      const readyAt = Date.now();
      const upToReady = files.filter((f) => f.at <= readyAt).reduce((s, f) => s + f.bytes, 0);
      await page.mouse.click(10, 10);
      await waitMark(page, 'menu', 60);
      await allAssetsIn(page);
      // The worker stores what arrived; give it time to finish and count it.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await sleep(3000);
      before.push(upToReady);
      whole.push(files.reduce((s, f) => s + f.bytes, 0));
      lastFiles = files;
      // The second visit, from the worker's cache.
      const t1 = Date.now();
      await page.goto(base, { waitUntil: 'domcontentloaded' });
      await waitMark(page, 'ready', 60);
      await page.mouse.click(10, 10);
      await waitMark(page, 'menu', 60);
      second.push(Date.now() - t1);
      void t0;
    });
  }
  console.log('first visit, files on the wire (gzip), last run:');
  const byName = new Map();
  for (const f of lastFiles) byName.set(f.who + ' ' + f.name, (byName.get(f.who + ' ' + f.name) || 0) + f.bytes);
  for (const [name, bytes] of [...byName.entries()].sort((a, b) => b[1] - a[1]))
    console.log('  ' + name.padEnd(40) + String(bytes).padStart(10));
  console.log(`bytes before "Tap to start": ${MB(median(before))} (runs: ${before.map(MB).join(', ')})`);
  console.log(`whole first visit: ${MB(median(whole))} (runs: ${whole.map(MB).join(', ')})`);
  console.log(`second visit to the main menu (service worker cache): ${range(second)} ms`);
}

const LINKS = { 'slow (1.6 Mbit/s, 150 ms)': { latency: 150, bits: 1.6e6 }, 'good (9 Mbit/s, 60 ms)': { latency: 60, bits: 9e6 } };

async function network(base) {
  for (const [label, link] of Object.entries(LINKS)) {
    const times = [];
    for (let run = 0; run < RUNS; run++) {
      await withBrowser(async (browser, page, cdp) => {
        await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: link.latency,
          downloadThroughput: link.bits / 8, uploadThroughput: link.bits / 8 });
        await page.goto(base, { waitUntil: 'domcontentloaded' });
        times.push(await waitMark(page, 'ready', 300));
      });
    }
    console.log(`"Tap to start" on a ${label} link: ${range(times)} ms from navigation`);
  }
}

async function tap(base) {
  for (const rate of [1, 6]) {
    const times = [];
    for (let run = 0; run < RUNS; run++) {
      await withBrowser(async (browser, page, cdp) => {
        await page.goto(base, { waitUntil: 'domcontentloaded' });
        await waitMark(page, 'ready', 120);
        await sleep(1500);  // whatever the page does while the cover waits
        await cdp.send('Emulation.setCPUThrottlingRate', { rate });
        await page.mouse.click(10, 10);
        const menu = await waitMark(page, 'menu', 120);
        times.push(menu - await waitMark(page, 'tap', 1));
      });
    }
    console.log(`tap on the cover to the main menu, ${rate}x CPU slowdown: ${range(times)} ms`);
  }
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
  return { fps: frames / wall, task: (1000 * (b.TaskDuration - a.TaskDuration)) / frames,
           script: (1000 * (b.ScriptDuration - a.ScriptDuration)) / frames,
           wasmHeap: await page.evaluate(() => Module.HEAP8.length), jsHeap: b.JSHeapUsedSize };
}

async function frames(base) {
  for (const rate of [1, 4]) {
    const got = { menu: [], board: [] };
    for (let run = 0; run < RUNS; run++) {
      await withBrowser(async (browser, page, cdp) => {
        for (const [name, args, scene] of [['menu', '', 'MainMenu'], ['board', '?args=--seed,525,--autoplay', 'GameLayer']]) {
          const lines = [];
          const onLine = (m) => lines.push(m.text());
          page.on('console', onLine);
          await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
          await page.goto(base + args, { waitUntil: 'domcontentloaded' });
          await waitMark(page, 'ready', 120);
          await page.mouse.click(10, 10);
          for (let t = 0; t < 1200 && !lines.some((l) => l.endsWith(' scene ' + scene)); t++) await sleep(50);
          await allAssetsIn(page);
          await sleep(5000);
          await cdp.send('Emulation.setCPUThrottlingRate', { rate });
          await sleep(500);
          got[name].push(await frameFigures(page, cdp, 5));
          page.off('console', onLine);
        }
      });
    }
    for (const name of ['menu', 'board']) {
      const f = got[name];
      console.log(`${name} at ${rate}x CPU slowdown: ${median(f.map((x) => x.fps)).toFixed(1)} fps, main thread ` +
        `${median(f.map((x) => x.task)).toFixed(2)} ms/frame (runs ${f.map((x) => x.task.toFixed(2)).join(', ')}; script ` +
        `${median(f.map((x) => x.script)).toFixed(2)} ms), wasm heap ${MB(f[0].wasmHeap)}, JS heap ${MB(f[0].jsHeap)}`);
    }
  }
}

(async () => {
  console.log(`${webDir}, ${RUNS} runs each, WebGL ${process.env.WEBGL === 'fallback' ? 'headless fallback' : 'SwiftShader in the GPU process'}, ` +
    `load average ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}`);
  await withServer(async (base) => {
    for (const mode of modes) {
      if (!MODES().includes(mode)) throw new Error('unknown figure ' + mode + ' (' + MODES().join(', ') + ')');
      await { transfer, network, tap, frames }[mode](base);
    }
  });
  console.log(`done, load average ${os.loadavg().map((x) => x.toFixed(1)).join(' ')}`);
})().catch((e) => { console.error(e); process.exit(1); });
