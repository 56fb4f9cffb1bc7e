#!/usr/bin/env node
// The save in the browser (web/ruvanta-storage.js, ruvanta-tabs.js, ruvanta-args.js,
// ruvanta-notice.js) in Debian's chromium through puppeteer-core, against serve-web.py on a free
// port. Each case starts from an empty profile:
//   early background  a tab hidden and shown while the logo page waits: the first save holds the
//                     defaults (music 50, lessons on), not zeros; a change made in IndexedDB while
//                     it is hidden is read when it comes back
//   two tabs          the second tab is told "Ruvanta is open in another tab"; taking over makes the
//                     first save, stop and say the same; the second tab's change survives the first
//                     tab taking the save back and saving; a file the first tab never read stays
//   leaving           a volume change just made survives a reload, a link followed, the tab closed
//                     and the browser closed (the next visit reads it, and IndexedDB gets it)
//   failed read       the first indexedDB.open failing, and no IndexedDB at all: "Your progress
//                     could not be read" with Retry, nothing written; Retry reads the save
//   full quota        a save that does not fit is told once on screen, retried at every save, and
//                     stored once there is room
//   broken download   the data cut off mid-download, the wasm truncated: one message, never black
//   bad links         --bogus, --boards -1, a script from another site, an oversized script, a dump
//                     into the save folder: each refused with one message
// Exit 77 (skipped) with one line when chromium, puppeteer-core or the build is missing.
//   saves_test.js WEB_DIR      (ONLY=NAME runs one case)
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const stored = require('./stored_save');

const webDir = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build', 'web'));
const web = require('./chromium')(webDir, 'saves browser test');
const { check, sleep, setVisibility, launch } = web;

// 600 x 800 shows the design's whole 768 points across: the script's points are the game's.
const VIEWPORT = { width: 600, height: 800 };
// The options' music slider dragged from 50 to 0: a change made by the player, in memory only
// until the options are left or the page hides.
const DRAG = 'saves-test-drag.txt';
const DRAG_ARGS = '?args=--scene,options,--script,' + DRAG;
// ... and to 100: a longer save, which a full quota refuses (one that is no larger still fits).
const DRAG_UP = 'saves-test-drag-up.txt';
const SCRIPTS = {
  [DRAG]: 'at 1\ndown 7 384 798\nmove 7 300 798\nmove 7 0 798\nup 7 0 798\n',
  [DRAG_UP]: 'at 1\ndown 7 384 798\nmove 7 500 798\nmove 7 768 798\nup 7 768 798\n',
};

async function open(context, url) {
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  const lines = new web.Console(page);
  await page.goto(url, { waitUntil: 'load' });
  return { page, lines };
}

const cover = (page) => page.evaluate(() => {
  const button = document.querySelector('#cover button');
  return {
    shown: getComputedStyle(document.getElementById('cover')).display !== 'none',
    text: document.getElementById('message').textContent,
    button: button && button.style.display !== 'none' ? button.textContent : null,
  };
});
const pressButton = (page) => page.evaluate(() => document.querySelector('#cover button').click());

// Waits for the cover's "Tap to start", taps it, waits for the first screen.
async function start(page, lines, scene = 'MainMenu', from = 0) {
  await lines.waitLine('ruvanta: ready', 60, from);
  const at = lines.mark;
  await page.evaluate(() => document.getElementById('cover').click());
  await lines.waitTrace('scene', scene, 30, at);
}

// Hidden, the game saves; resolves once that save is in IndexedDB.
async function hideAndStore(page, lines) {
  const at = lines.mark;
  await setVisibility(page, 'hidden');
  await lines.waitLine('ruvanta: flushed /persist/playerdata.plist', 10, at);
}

const memorySave = (page) => page.evaluate(() => new TextDecoder().decode(FS.readFile('/persist/playerdata.plist')));
const boolKey = (text, key) => new RegExp('<key>' + key + '</key>\\s*<true/>').test(text || '');

async function earlyBackground(browser, base) {
  const context = await browser.createBrowserContext();
  const { page, lines } = await open(context, base);
  await lines.waitLine('ruvanta: ready', 60);
  // Hidden and back inside the logo page's first quarter second, before the save is read.
  await page.evaluate(() => {
    document.getElementById('cover').click();
    for (const s of ['hidden', 'visible']) {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
      document.dispatchEvent(new Event('visibilitychange'));
    }
  });
  await lines.waitTrace('scene', 'MainMenu', 30);
  const order = lines.lines.filter((l) => / (lifecycle \w+|save|load)$/.test(l)).map((l) => l.split(' ').slice(1).join(' '));
  check(order.slice(0, 4).join(',') === 'lifecycle background,lifecycle foreground,save,load',
    'an early background and foreground read nothing; the logo page writes, then reads: ' + order.join(','));
  await hideAndStore(page, lines);
  const saved = await stored.read(page);
  check(stored.int(saved, 'musicVol') === 50 && stored.int(saved, 'sfxVol') === 50 && boolKey(saved, 'tutorialsActive') &&
    boolKey(saved, 'showSingleClickTutorial'), 'the first save holds the defaults: music ' + stored.int(saved, 'musicVol'));
  check(lines.lines.some((l) => l.startsWith('ruvanta: the browser ')), 'the browser was asked to keep the save');

  // Changed in IndexedDB while the tab is hidden (by the devtools, say): back in front, the
  // game reads it before it trusts its memory, and its next save keeps it.
  await stored.write(page, stored.SAVE, stored.plist({ numberOfCoinsCollected: 77, musicVol: 50, sfxVol: 50 }));
  const back = lines.mark;
  await setVisibility(page, 'visible');
  await lines.waitTrace('load', '', 10, back);
  await hideAndStore(page, lines);
  check(stored.int(await stored.read(page), 'numberOfCoinsCollected') === 77,
    'a change made in IndexedDB while hidden is read on the return: gold ' +
    stored.int(await stored.read(page), 'numberOfCoinsCollected'));
  check(lines.errors.length === 0, 'no page error: ' + lines.errors.join(' | '));
  await context.close();
}

// Tabs of one browser hide each other for real: the tab in front is visible, the others hidden.
async function twoTabs(browser, base) {
  const context = await browser.createBrowserContext();
  const other = await context.newPage();  // brought to front, it hides the game's tabs
  await other.goto(base + 'manifest.webmanifest');
  await stored.write(other, stored.SAVE, stored.plist({ numberOfCoinsCollected: 30, totalLevelsCompleted: 2,
    musicVol: 50, sfxVol: 50, tutorialsActive: false }));

  const a = await open(context, base);
  await start(a.page, a.lines);
  // A file tab A never read: its saves must leave it alone.
  await stored.write(other, '/persist/from-elsewhere.txt', 'kept');
  let at = a.lines.mark;
  const b = await open(context, base + DRAG_ARGS);
  await a.lines.waitLine('ruvanta: flushed /persist/playerdata.plist', 10, at);
  check(await stored.read(other, '/persist/from-elsewhere.txt') === 'kept', 'tab A hidden saves, and keeps a file it never read');
  await b.lines.waitLine('ruvanta: Ruvanta is open in another tab', 30);
  let shown = await cover(b.page);
  check(shown.shown && shown.text === 'Ruvanta is open in another tab' && shown.button === 'Play here',
    'tab B says the game is open in another tab, with a button: ' + JSON.stringify(shown));
  await sleep(1000);
  check(!b.lines.lines.includes('ruvanta: ready'), 'and does not start');

  // B takes over: A saves, stops and says so; B plays and changes the music volume.
  at = a.lines.mark;
  await pressButton(b.page);
  await a.lines.waitLine('ruvanta: Ruvanta is open in another tab', 10, at);
  shown = await cover(a.page);
  check(shown.shown && shown.button === 'Play here', 'tab A, taken over, says so: ' + JSON.stringify(shown));
  await start(b.page, b.lines, 'OptionsMenu');
  await b.lines.waitTrace('touch', 'ended 7', 20);
  at = b.lines.mark;
  await other.bringToFront();
  await b.lines.waitLine('ruvanta: flushed /persist/playerdata.plist', 10, at);
  let saved = await stored.read(other);
  check(stored.int(saved, 'musicVol') === 0 && stored.int(saved, 'numberOfCoinsCollected') === 30,
    'tab B saves its change on the progress it read');
  await b.page.close();

  // A takes the save back: it reads it again, and its next save keeps B's change.
  await a.page.bringToFront();
  at = a.lines.mark;
  await pressButton(a.page);
  await a.lines.waitTrace('load', '', 10, at);
  at = a.lines.mark;
  await other.bringToFront();
  await a.lines.waitLine('ruvanta: flushed /persist/playerdata.plist', 10, at);
  saved = await stored.read(other);
  check(stored.int(saved, 'musicVol') === 0 && stored.int(saved, 'numberOfCoinsCollected') === 30 &&
    stored.int(saved, 'totalLevelsCompleted') === 2, 'taken back, tab A saves both tabs\' progress: music ' +
    stored.int(saved, 'musicVol') + ', gold ' + stored.int(saved, 'numberOfCoinsCollected'));
  check(await stored.read(other, '/persist/from-elsewhere.txt') === 'kept', 'the file A never read is still there');
  check(a.lines.errors.length === 0 && b.lines.errors.length === 0, 'no page error: ' + a.lines.errors.concat(b.lines.errors).join(' | '));
  await context.close();
}

// A change just made, then the page goes (`leave`); the next visit (in `next`, the same tab for a
// reload or a link followed and back) reads the change, and IndexedDB has it.
async function leaving(browser, base) {
  const ways = [
    ['reload', async (page) => { await page.reload({ waitUntil: 'load' }); return page; }],
    ['a link followed and back', async (page) => {
      await page.goto(base + 'manifest.webmanifest');
      await page.goto(base, { waitUntil: 'load' });
      return page;
    }],
    ['the tab closed', async (page) => { await page.close(); return null; }],
    ['the browser closed', null],
  ];
  for (const [how, leave] of ways) {
    const profile = leave ? null : fs.mkdtempSync(path.join(os.tmpdir(), 'ruvanta-saves-'));
    let own = profile ? await launch(profile) : null;
    let context = own ? own.defaultBrowserContext() : await browser.createBrowserContext();
    try {
      const first = await open(context, base + DRAG_ARGS);
      await start(first.page, first.lines, 'OptionsMenu');
      await first.lines.waitTrace('touch', 'ended 7', 20);
      const at = first.lines.mark;
      let next = null;
      if (leave) {
        next = await leave(first.page);
      } else {
        // As a player closes the window: its tabs' page-hide handlers run, then the browser
        // quits at once (the protocol's own close skips those handlers, which no window does).
        for (const p of await own.pages()) await p.close();
        await own.close();
        own = await launch(profile);
        context = own.defaultBrowserContext();
      }
      const visit = next ? { page: next, lines: first.lines } : await open(context, base);
      const from = next ? at : 0;
      await visit.lines.waitLine('ruvanta: ready', 60, from);
      check(stored.int(await memorySave(visit.page), 'musicVol') === 0, how + ': the next visit reads the change');
      await visit.lines.waitLine('ruvanta: the last visit\'s files are stored', 10, from).catch(() => {});
      check(stored.int(await stored.read(visit.page), 'musicVol') === 0, how + ': and IndexedDB has it');
    } finally {
      if (own) await own.close();
      else await context.close();
      if (profile) fs.rmSync(profile, { recursive: true, force: true });
    }
  }
}

async function failedRead(browser, base) {
  const breakers = [
    ['the first indexedDB.open fails', () => {
      const real = IDBFactory.prototype.open;
      let failed = false;
      IDBFactory.prototype.open = function (...args) {
        if (failed) return real.apply(this, args);
        failed = true;
        const request = { error: new DOMException('Internal error opening backing store for indexedDB.open.', 'UnknownError') };
        setTimeout(() => request.onerror && request.onerror({ preventDefault() {} }), 10);
        return request;
      };
    }, 'UnknownError: Internal error opening backing store for indexedDB.open.', true],
    ['no IndexedDB', () => { Object.defineProperty(window, 'indexedDB', { configurable: true, value: undefined }); },
      'this browser gives the page no IndexedDB', false],
  ];
  for (const [what, breaker, reason, retries] of breakers) {
    const context = await browser.createBrowserContext();
    const seed = await context.newPage();
    await seed.goto(base + 'manifest.webmanifest');
    const progress = stored.plist({ numberOfCoinsCollected: 5, totalLevelsCompleted: 1, musicVol: 50, sfxVol: 50 });
    await stored.write(seed, stored.SAVE, progress);
    const page = await context.newPage();
    await page.setViewport(VIEWPORT);
    const lines = new web.Console(page);
    await page.evaluateOnNewDocument(breaker);
    await page.goto(base, { waitUntil: 'load' });
    await lines.waitFor((l) => l.startsWith('ruvanta: Your progress could not be read: '), what + ': the message', 30);
    const shown = await cover(page);
    check(shown.shown && shown.text.startsWith('Your progress could not be read: ' + reason) && shown.button === 'Retry',
      what + ': "Your progress could not be read" on the cover, with Retry: ' + JSON.stringify(shown));
    await sleep(1500);
    check(!lines.lines.includes('ruvanta: ready'), what + ': the game does not start');
    check(await stored.read(seed, stored.SAVE) === progress, what + ': nothing is written');
    if (retries) {
      await pressButton(page);
      await start(page, lines);
      await hideAndStore(page, lines);
      const saved = await stored.read(seed);
      check(stored.int(saved, 'numberOfCoinsCollected') === 5 && stored.int(saved, 'totalLevelsCompleted') === 1,
        what + ': Retry reads the save and the game keeps it: gold ' + stored.int(saved, 'numberOfCoinsCollected'));
    }
    check(lines.errors.length === 0, what + ': no page error: ' + lines.errors.join(' | '));
    await context.close();
  }
}

// The browser sees the room it has when the database is opened: the quota is full before the
// page comes, and made room again before the save that is to succeed.
async function fullQuota(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(VIEWPORT);
  const lines = new web.Console(page);
  const cdp = await page.target().createCDPSession();
  const origin = new URL(base).origin;
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
  await page.goto(base + '?args=--scene,options,--script,' + DRAG_UP, { waitUntil: 'load' });
  await start(page, lines, 'OptionsMenu');
  const failed = (l) => l.startsWith('ruvanta: saving /persist/playerdata.plist to IndexedDB failed: QuotaExceededError');
  await lines.waitFor(failed, 'the first save failing', 10);
  await lines.waitTrace('touch', 'ended 7', 20);
  await setVisibility(page, 'hidden');
  await lines.waitFor((l) => failed(l) && lines.count(failed) === 2, 'the second save failing', 10);
  const told = lines.count((l) => l.startsWith('ruvanta: Your progress could not be saved (QuotaExceededError'));
  const note = await page.evaluate(() => { const n = document.getElementById('note'); return n ? n.textContent : ''; });
  check(told === 1 && note.startsWith('Your progress could not be saved (QuotaExceededError') &&
    note.endsWith('Ruvanta tries again at the next save.'),
    'a full quota is told once on screen over two failed saves: ' + told + ' "' + note + '"');
  check(await stored.read(page) === null, 'nothing half-written is stored');
  const back = lines.mark;
  await setVisibility(page, 'visible');
  await lines.waitTrace('lifecycle', 'foreground', 10, back);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin });
  await hideAndStore(page, lines);
  const saved = await stored.read(page);
  check(lines.lines.includes('ruvanta: saved again') && stored.int(saved, 'musicVol') === 100,
    'with room again the next save stores everything: music ' + stored.int(saved, 'musicVol'));
  check(lines.errors.length === 0, 'no page error: ' + lines.errors.join(' | '));
  await context.close();
}

// webDir served with one file cut short: the first screen's pack stops halfway with its full
// length announced (a dropped connection), or the wasm arrives whole but truncated.
function cuttingServer() {
  const types = { '.js': 'text/javascript', '.html': 'text/html', '.wasm': 'application/wasm' };
  const server = http.createServer((req, res) => {
    const [, mode, ...rest] = new URL(req.url, 'http://x').pathname.split('/');
    const file = path.join(webDir, rest.join('/') || 'index.html');
    if (!file.startsWith(webDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const body = fs.readFileSync(file);
    const type = types[path.extname(file)] || 'application/octet-stream';
    const name = path.basename(file);
    if (mode === 'data' && /^pack-start\..*\.bin$/.test(name)) {
      res.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length });
      res.write(body.subarray(0, body.length >> 1), () => res.destroy());
      return;
    }
    const sent = mode === 'wasm' && /^ruvanta\..*\.wasm$/.test(name) ? body.subarray(0, body.length >> 1) : body;
    res.writeHead(200, { 'Content-Type': type, 'Content-Length': sent.length, 'Cache-Control': 'no-store' });
    res.end(sent);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function brokenDownload(browser) {
  const server = await cuttingServer();
  try {
    for (const [mode, what] of [['data', 'the data cut off'], ['wasm', 'a truncated wasm']]) {
      const context = await browser.createBrowserContext();
      const { page, lines } = await open(context, 'http://127.0.0.1:' + server.address().port + '/' + mode + '/');
      lines.stopOnErrors = false;  // the cut-off download is one
      await lines.waitFor((l) => l.startsWith('ruvanta: Ruvanta could not load: '), what + ': the message', 30);
      const shown = await cover(page);
      check(shown.shown && shown.text.startsWith('Ruvanta could not load: ') && shown.button === 'Load again',
        what + ': one message on the cover, with a way to load again: ' + JSON.stringify(shown));
      check(!lines.lines.includes('ruvanta: ready'), what + ': no start');
      await context.close();
    }
  } finally {
    server.close();
  }
}

async function badLinks(browser, base) {
  const huge = 'saves-test-huge.txt';
  fs.writeFileSync(path.join(webDir, huge), 'wait 0\n'.repeat(1.2 * 1024 * 1024));  // 8.4 MB
  const dump = 'saves-test-dump.txt';
  fs.writeFileSync(path.join(webDir, dump), 'at 0.5\ndump /persist/playerdata.plist\nscreenshot /persist/x.png\nquit\n');
  const elsewhere = base.replace('127.0.0.1', 'localhost') + DRAG;
  try {
    const links = [
      ['--bogus', '?args=--bogus', 'Ruvanta could not start: ruvanta: unknown option --bogus', true],
      ['--boards -1', '?args=--autoplay,--boards,-1', 'Ruvanta could not start: ruvanta: bad value \'-1\' for --boards', true],
      ['a script from another site', '?args=--script,' + elsewhere,
        'Ruvanta could not start: the script ' + elsewhere + ' is not on this site', false],
      ['an oversized script', '?args=--script,' + huge, 'Ruvanta could not start: ruvanta: /script.txt: line ', true],
    ];
    for (const [what, query, expected, afterTap] of links) {
      const context = await browser.createBrowserContext();
      const { page, lines } = await open(context, base + query);
      if (afterTap) {
        await lines.waitLine('ruvanta: ready', 60);
        await page.evaluate(() => document.getElementById('cover').click());
      }
      await lines.waitFor((l) => l.startsWith('ruvanta: Ruvanta could not start: '), what + ': the message', 30);
      const shown = await cover(page);
      check(shown.shown && shown.text.startsWith(expected), what + ': "' + shown.text + '"');
      if (what === 'an oversized script') {
        check(shown.text.includes('longer than 4194304 bytes'), what + ': stopped at the limit');
      }
      await context.close();
    }
    // A script may not write into the save folder.
    const context = await browser.createBrowserContext();
    const { page, lines } = await open(context, base + '?args=--script,' + dump);
    await start(page, lines);
    await lines.waitLine('ruvanta: finished', 20);
    const refused = lines.lines.filter((l) => / log script .*refused: it is in the save folder \/persist\/$/.test(l));
    check(refused.length === 2, 'a dump and a screenshot into the save folder are refused: ' + refused.join(' | '));
    const saved = await stored.read(page);
    check(saved && saved.startsWith('<?xml') && stored.int(saved, 'musicVol') === 50, 'the save is the game\'s own');
    await context.close();
  } finally {
    fs.rmSync(path.join(webDir, huge), { force: true });
    fs.rmSync(path.join(webDir, dump), { force: true });
  }
}

(async () => {
  for (const [name, text] of Object.entries(SCRIPTS)) fs.writeFileSync(path.join(webDir, name), text);
  const { base: baseUrl, stop } = await web.serve();
  const browser = await launch();
  const cases = [['early background', earlyBackground], ['two tabs', twoTabs], ['leaving', leaving],
    ['failed read', failedRead], ['full quota', fullQuota], ['broken download', brokenDownload], ['bad links', badLinks]];
  try {
    for (const [name, run] of cases.filter(([n]) => !process.env.ONLY || n === process.env.ONLY)) {
      const began = Date.now();
      try {
        await run(browser, baseUrl);
      } catch (e) {
        check(false, name + ': ' + e.message);
      }
      console.log('      ' + name + ': ' + ((Date.now() - began) / 1000).toFixed(1) + ' s');
    }
  } finally {
    await browser.close();
    stop();
    for (const name of Object.keys(SCRIPTS)) fs.rmSync(path.join(webDir, name), { force: true });
  }
  console.log(web.failures() ? 'saves browser test: ' + web.failures() + ' failed' : 'saves browser test: all passed');
  process.exit(web.failures() ? 1 : 0);
})().catch((e) => {
  console.log('FAIL  ' + e.stack);
  process.exit(1);
});
