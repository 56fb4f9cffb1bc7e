#!/usr/bin/env node
// The browser build played by keys alone, in Debian's chromium (puppeteer-core), served by
// scripts/serve-web.py on 127.0.0.1 and checked on the console trace:
//   keys          Enter on the "Tap to start" cover starts the game, Return skips the intro and
//                 presses Start (the focus waits there), the board's cursor appears on the path's
//                 first tile and Return taps it: the right tile, judged as a touch's tap; the
//                 focus on the menu and the cursor on the board are kept as screenshots
//   less motion   a page whose browser asks for reduced motion starts with the game's reduced
//                 motion on (the player's settings file says nothing yet); the page can vibrate,
//                 so the options offer vibration
// Exit 77 (skipped) with one line when chromium, puppeteer-core or the build is missing.
//   keys_browser_test.js WEB_DIR SHOT_DIR
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const webDir = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const shotDir = path.resolve(process.argv[3] || path.join(webDir, '..', 'web-shots'));
const chromium = '/usr/bin/chromium';

function skip(why) {
  console.log('SKIPPED: keys browser test: ' + why);
  process.exit(77);
}
if (!fs.existsSync(chromium)) skip('no ' + chromium + ' (scripts/install-web-deps.sh installs it)');
if (!fs.existsSync(path.join(webDir, 'ruvanta.wasm'))) skip('no browser build in ' + webDir + ' (make web)');
const nodeDir = execFileSync(path.join(root, 'scripts', 'install-web-deps.sh'), ['--node-dir']).toString().trim();
let puppeteer;
try {
  puppeteer = require(path.join(nodeDir, 'node_modules', 'puppeteer-core'));
} catch (e) {
  skip('puppeteer-core not installed in ' + nodeDir + ' (scripts/install-web-deps.sh)');
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0;
function check(cond, what) {
  console.log((cond ? 'ok    ' : 'FAIL  ') + what);
  if (!cond) failures++;
  return cond;
}

// Trace lines are "T KIND DETAIL"; everything the page logs is kept, in order.
class Console {
  constructor(page) {
    this.lines = [];
    this.errors = [];
    page.on('console', (m) => this.lines.push(m.text()));
    page.on('pageerror', (e) => this.errors.push(String(e)));
  }
  async waitFor(pred, what, seconds, after = 0) {
    for (let t = 0; t < seconds * 10 && !this.errors.length; t++) {
      for (let i = after; i < this.lines.length; i++) if (pred(this.lines[i])) return i;
      await sleep(100);
    }
    throw new Error('timed out waiting for ' + what + (this.errors.length ? '; page errors: ' + this.errors.join(' | ') : '') +
      '; last lines: ' + this.lines.slice(-8).join(' | '));
  }
  waitTrace(kind, detail, seconds, after = 0) {
    return this.waitFor((l) => isTrace(l, kind, detail), kind + ' ' + (detail || ''), seconds, after);
  }
}

function isTrace(line, kind, detail) {
  const p = line.split(' ');
  return /^\d+\.\d{3}$/.test(p[0]) && p[1] === kind && (detail === undefined || p.slice(2).join(' ').startsWith(detail));
}

async function keysToABoard(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 600, height: 800 });
  const con = new Console(page);
  await page.goto(base + '?args=--seed,5', { waitUntil: 'load' });
  await con.waitFor((l) => l === 'ruvanta: ready', 'the tap-to-start cover', 60);
  await page.keyboard.press('Enter');
  await con.waitTrace('scene', 'MainMenu', 30);
  check(true, 'Enter on the cover starts the game');
  await sleep(500);
  let at = con.lines.length;
  await page.keyboard.press('Enter');
  await con.waitTrace('key', 'press Return', 10, at);
  await con.waitTrace('focus', 'MainMenu Start', 10, at);
  check(true, 'Return reaches the game as the key "Return" and skips the intro; the focus is on Start');
  await sleep(800);
  fs.mkdirSync(shotDir, { recursive: true });
  await page.screenshot({ path: path.join(shotDir, 'keys-menu.png') });

  at = con.lines.length;
  await page.keyboard.press('Enter');
  await con.waitTrace('scene', 'GameLayer', 20, at);
  check(true, 'Return presses Start: a board');
  const cursorAt = await con.waitTrace('cursor', undefined, 10, at);
  check(true, 'the board\'s cursor appears: ' + con.lines[cursorAt]);
  // The lesson first, then the path's first showing; then it is the player's turn.
  const turn = await con.waitFor((l) => isTrace(l, 'state', '2 ') || isTrace(l, 'state', '3 '), 'the player\'s turn', 40, at);
  await sleep(300);
  await page.screenshot({ path: path.join(shotDir, 'keys-board.png') });
  at = con.lines.length;
  await page.keyboard.press('Enter');
  const began = await con.waitTrace('touch', 'began 2000', 10, at);
  const selected = await con.waitTrace('event', 'TILE_SELECTED', 10, began);
  // Right: the tile's own symbol sound, and the turn moves on (or passes to the game).
  const judged = await con.waitFor((l) => isTrace(l, 'sound', 'oneshot event:/SFX/Symbol Appear/'), 'the right tile\'s sound', 10, selected);
  const struck = con.lines.slice(turn, judged + 20).some((l) => l.includes('RV_SFX_Block_Crack'));
  check(!struck, 'Return taps the tile under the cursor, the path\'s first, and it is right: ' + con.lines[selected]);
  check(con.errors.length === 0, 'no page error: ' + con.errors.join(' | '));
  await context.close();
}

async function lessMotion(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const con = new Console(page);
  const script = 'keys-browser-test-script.txt';
  fs.writeFileSync(path.join(webDir, script), 'wait 1\ndump /dump.json\nquit\n');
  try {
    await page.goto(base + '?args=--scene,options,--script,' + script, { waitUntil: 'load' });
    await con.waitFor((l) => l === 'ruvanta: ready', 'the tap-to-start cover', 60);
    await page.keyboard.press('Enter');
    await con.waitFor((l) => l === 'ruvanta: finished', 'the script to quit', 30);
    const dump = JSON.parse(await page.evaluate(() => FS.readFile('/dump.json', { encoding: 'utf8' })));
    check(dump.stats.settings.reducedMotion === true, 'prefers-reduced-motion: reduce starts the game with reduced motion on');
    check(dump.stats.settings.pairWindowMs === 750 && dump.stats.settings.vibration === false,
      'and the other settings at the game\'s own: ' + JSON.stringify(dump.stats.settings));
    const vibrates = await page.evaluate(() => typeof navigator.vibrate === 'function');
    check(con.errors.length === 0, 'no page error: ' + con.errors.join(' | '));
    check(vibrates, 'this browser can vibrate (navigator.vibrate)');
  } finally {
    fs.rmSync(path.join(webDir, script), { force: true });
    await context.close();
  }
}

(async () => {
  const server = spawn('python3', [path.join(root, 'scripts', 'serve-web.py'), webDir],
    { env: { ...process.env, PORT: '0', SERVE_WEB_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  const base = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => {
      const m = /at (http:\S+)/.exec(d.toString());
      if (m) resolve(m[1]);
    });
    server.on('exit', (c) => reject(new Error('serve-web.py exited with ' + c)));
  });
  const browser = await puppeteer.launch({ executablePath: chromium, headless: 'new', args: ['--no-sandbox'] });
  try {
    for (const [name, run] of [['keys', keysToABoard], ['less motion', lessMotion]]) {
      try {
        await run(browser, base);
      } catch (e) {
        check(false, name + ': ' + e.message);
      }
    }
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(failures ? 'keys browser test: ' + failures + ' failed' : 'keys browser test: all passed; screenshots in ' + shotDir);
  process.exit(failures ? 1 : 0);
})().catch((e) => {
  console.log('FAIL  ' + e.stack);
  process.exit(1);
});
