#!/usr/bin/env node
// The browser build in Debian's chromium (driven by puppeteer-core), served by scripts/serve-web.py
// on 127.0.0.1, checked from the console trace, which is the desktop's trace line for line:
//   phone tap   the cover's "Licences" link opens the notices and is gone once the game runs;
//               390 x 844 phone at device pixel ratio 3: a touch tap on Start arrives at Start's
//               design point (the middle of the visible width, 358) and opens a board; the background/foreground round trip traces both
//               and the save is in IndexedDB by then; screenshots of the menu and the board
//   autoplay    two boards complete with no page error; a reload, offline, starts from the service
//               worker's cache and keeps that save (the game reads it, writes no fresh defaults first)
//   corrupt     a stored save that does not parse is moved aside; a --script beside the page runs
// Exit 77 (skipped) with one line when chromium, puppeteer-core or the build is missing.
//   browser_test.js WEB_DIR SHOT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const stored = require('./stored_save');

const webDir = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build', 'web'));
const shotDir = path.resolve(process.argv[3] || path.join(webDir, '..', 'web-shots'));
const { Console, check, failures, setVisibility, sleep, launch, serve } = require('./chromium')(webDir, 'browser test');

const DESIGN_H = 1024;
// The view keeps the design height (1024 points) whatever the shape of the page, and the width
// follows: a 390 x 844 phone shows 473 points across, laid out from the left edge.
const visibleWidth = (viewport) => viewport.width * DESIGN_H / viewport.height;
// Design point (origin bottom left) to page point.
function toPage(viewport, x, y) {
  const scale = viewport.height / DESIGN_H;
  return { x: x * scale, y: (DESIGN_H - y) * scale };
}

async function startGame(page, con, url, beforeTap = async () => {}) {
  await page.goto(url, { waitUntil: 'load' });
  await con.waitFor((l) => l === 'ruvanta: ready', 'the tap-to-start cover', 60);
  await beforeTap();
  const vp = page.viewport();
  await page.touchscreen.tap(vp.width / 2, vp.height / 2);
  await con.waitTrace('scene', 'MainMenu', 30);
}

// Where the cover's "Licences" link is, and whether it is the element a tap there reaches.
function licencesLink(page) {
  return page.evaluate(() => {
    const a = document.querySelector('#licences a');
    if (!a) return null;
    const r = a.getBoundingClientRect();
    const shown = r.width > 0 && r.height > 0 && r.bottom <= window.innerHeight;
    return { text: a.textContent, href: a.getAttribute('href'), shown,
             onTop: shown && document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === a };
  });
}

async function checkLicencesOnCover(page) {
  const link = await licencesLink(page);
  check(link && link.text === 'Licences' && link.shown && link.onTop,
    'the cover shows a "Licences" link a tap reaches: ' + JSON.stringify(link));
  const page2 = await page.evaluate((href) => fetch(href).then((r) => r.text()), link ? link.href : 'licences.html');
  check(page2.includes('MIT License') && page2.includes('GNU LESSER GENERAL PUBLIC LICENSE') &&
    page2.includes('Portions of this software are copyright'), 'it opens the game\'s licence and the notices');
}

async function phoneTap(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const viewport = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) Mobile' });
  const con = new Console(page);
  await startGame(page, con, base + '?args=--seed,5', () => checkLicencesOnCover(page));
  const running = await licencesLink(page);
  check(running && !running.shown, 'the link is gone once the game runs: ' + JSON.stringify(running));
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(canvas[0] === 1170 && canvas[1] === 2532, 'canvas drawn at device pixels 1170 x 2532: ' + canvas.join(' x '));
  await sleep(1000);
  // The menu's intro is skipped with a tap, as a player would.
  const middle = visibleWidth(viewport) / 2;
  const skip = toPage(viewport, middle, 512);
  await page.touchscreen.tap(skip.x, skip.y);
  await sleep(1500);
  fs.mkdirSync(shotDir, { recursive: true });
  await page.screenshot({ path: path.join(shotDir, 'menu.png') });
  const before = con.lines.length;
  const start = toPage(viewport, middle, 358);
  await page.touchscreen.tap(start.x, start.y);
  const began = await con.waitTrace('touch', 'began', 10, before);
  const [, , , , x, y] = began.split(' ');
  // One CSS pixel of a 390-point-wide phone is 1.2 design points; the tap lands on whole pixels.
  check(Math.abs(Number(x) - middle) <= 1.3 && Math.abs(Number(y) - 358) <= 1.3,
    'tap on Start arrives at design (' + middle.toFixed(1) + ', 358): ' + began);
  check(con.trace('touch', 'began').length === 2,
    'one touch began per tap (no extra mouse touch): ' + con.trace('touch').join(' | '));
  await con.waitTrace('scene', 'GameLayer', 20, before).catch((e) => {
    throw new Error(e.message + '; trace: ' + con.lines.slice(before - 10).join(' | '));
  });
  check(true, 'the tap on Start opens a board');
  await sleep(3000);
  await page.screenshot({ path: path.join(shotDir, 'board.png') });

  const hiddenAt = con.lines.length;
  await setVisibility(page, 'hidden');
  await con.waitTrace('lifecycle', 'background', 5, hiddenAt);
  await con.waitFor((l) => l === 'ruvanta: flushed /persist/playerdata.plist', 'the save flushed to IndexedDB', 10, hiddenAt);
  const saved = await stored.read(page);
  check(saved !== null && saved.includes('<key>musicVol</key>'), 'hidden: the save is in IndexedDB');
  const shownAt = con.lines.length;
  await setVisibility(page, 'visible');
  await con.waitTrace('lifecycle', 'foreground', 5, shownAt);
  check(true, 'hidden then visible traces background and foreground');

  // Another phone's shape: the canvas and the view follow, and taps map through the new view.
  const wider = { width: 430, height: 932, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  await page.setViewport(wider);
  await sleep(500);
  const resized = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(resized[0] === 1290 && resized[1] === 2796, 'a resized page draws at 1290 x 2796: ' + resized.join(' x '));
  const resizedAt = con.lines.length;
  const centre = toPage(wider, visibleWidth(wider) / 2, 512);
  await page.touchscreen.tap(centre.x, centre.y);
  const moved = (await con.waitTrace('touch', 'began', 10, resizedAt)).split(' ');
  check(Math.abs(Number(moved[4]) - visibleWidth(wider) / 2) <= 1.3 && Math.abs(Number(moved[5]) - 512) <= 1.3,
    'after the resize a tap maps through the new view: ' + moved.join(' '));
  check(con.errors.length === 0, 'no page error on the phone: ' + con.errors.join(' | '));
  await context.close();
}

async function autoplayAndReload(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 600, height: 800 });
  const con = new Console(page);
  await startGame(page, con, base + '?args=--seed,525,--autoplay,--boards,2');
  await con.waitFor((l) => l === 'ruvanta: finished', 'autoplay to finish two boards', 240);
  check(con.lines.some((l) => l.startsWith('autoplay: 2 boards')), 'autoplay completes 2 boards');
  check(con.errors.length === 0, 'no page error during autoplay: ' + con.errors.join(' | '));
  await con.waitFor((l) => l === 'ruvanta: flushed /persist/playerdata.plist', 'the save flushed', 10);
  const saved = await stored.read(page);
  const levels = stored.int(saved, 'totalLevelsCompleted');
  check(levels >= 2, 'the save in IndexedDB counts the boards: totalLevelsCompleted ' + levels);

  // The second visit comes from the service worker's cache: with the network gone, too.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  const reloaded = new Console(page);
  await startGame(page, reloaded, base + '?args=--seed,7');
  check(true, 'offline, the reloaded page starts from the service worker\'s cache');
  const kinds = reloaded.lines.filter((l) => / (save|load)$/.test(l)).map((l) => l.split(' ')[1]);
  check(kinds[0] === 'load', 'after a reload the save is read first, no fresh defaults written: ' + kinds.join(','));
  reloaded.lines.length = 0;
  await setVisibility(page, 'hidden');
  await reloaded.waitFor((l) => l === 'ruvanta: flushed /persist/playerdata.plist', 'the save flushed', 10);
  const kept = stored.int(await stored.read(page), 'totalLevelsCompleted');
  check(kept === levels, 'the reloaded game saves the same progress: ' + kept);
  check(reloaded.errors.length === 0, 'no page error after the reload: ' + reloaded.errors.join(' | '));
  await page.setOfflineMode(false);
  await context.close();
}

// A stored save that does not parse is moved aside as on the desktop, and a --script named by
// a path beside the page is fetched and run (its quit ends the run).
async function corruptSaveAndScript(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const con = new Console(page);
  await page.goto(base, { waitUntil: 'load' });
  await con.waitFor((l) => l === 'ruvanta: ready', 'the tap-to-start cover', 60);
  await stored.write(page, stored.SAVE, '<plist><dict><key>gold');
  const script = 'browser-test-script.txt';
  fs.writeFileSync(path.join(webDir, script), 'wait 1\nquit\n');
  try {
    const run = new Console(page);
    await startGame(page, run, base + '?args=--script,' + script);
    check(run.lines.some((l) => l.includes('does not parse; moved to /persist/playerdata.plist.bad')),
      'a corrupt stored save is moved aside');
    await run.waitFor((l) => l === 'ruvanta: finished', 'the fetched script to quit', 20);
    const quitAt = run.trace('save').pop();
    check(quitAt !== undefined && Math.abs(Number(quitAt.split(' ')[0]) - 1) < 0.1,
      'the fetched script ran: quit after its wait 1 saved at ' + quitAt);
    const kept = await stored.read(page, '/persist/playerdata.plist.bad');
    check(kept === '<plist><dict><key>gold', 'the moved-aside save keeps its bytes in IndexedDB');
    check(run.errors.length === 0, 'no page error with a corrupt save: ' + run.errors.join(' | '));
  } finally {
    fs.rmSync(path.join(webDir, script), { force: true });
    await context.close();
  }
}

(async () => {
  const { base, stop } = await serve();
  const browser = await launch();
  try {
    for (const [name, run] of [['phone tap', phoneTap], ['autoplay and reload', autoplayAndReload], ['corrupt save and script', corruptSaveAndScript]].filter(([n]) => !process.env.ONLY || n === process.env.ONLY)) {
      try {
        await run(browser, base);
      } catch (e) {
        check(false, name + ': ' + e.message);
      }
    }
  } finally {
    await browser.close();
    stop();
  }
  console.log(failures() ? 'browser test: ' + failures() + ' failed' : 'browser test: all passed; screenshots in ' + shotDir);
  process.exit(failures() ? 1 : 0);
})().catch((e) => {
  console.log('FAIL  ' + e.stack);
  process.exit(1);
});
