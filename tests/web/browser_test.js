#!/usr/bin/env node
// The browser build in one engine (tests/web/engines.js: chromium or firefox), served by
// scripts/serve-web.py on 127.0.0.1, checked from the page's lines, which hold the desktop's
// trace line for line:
//   phone tap   the cover's "Licences" link opens the notices and is gone once the game runs;
//               390 x 844 phone at device pixel ratio 3 (9:19.5, letterboxed at 576 points): the
//               audio context runs after the starting tap and is the one the game plays through;
//               a touch tap on Start arrives at Start's design point and opens a board; the
//               background/foreground round trip traces both and the save is in IndexedDB by then;
//               another phone's size keeps the taps exact
//   turn        a phone held sideways at the tap sees the turn cover and the game waits; upright,
//               it starts laid out for the upright shape; sideways again pauses it, upright resumes,
//               the taps exact throughout
//   autoplay    two boards complete with no page error; a reload, offline, starts from the service
//               worker's cache and keeps that save (the game reads it, writes no fresh defaults first)
//   corrupt     a stored save that does not parse is moved aside; a --script beside the page runs
//   shapes      (chromium) at 9:21, 9:19.5 and 9:16 phones, a 3:4 tablet and 4:3, 16:9 and 21:9 windows the
//               canvas is the nearest shape the game is laid out for (9:16 to 3:4), centred inside
//               the safe area (a notch's and a home bar's insets where the engine can emulate
//               them), drawn at the device's pixels, the letterbox behind it; a tap on Start lands
//               on it; a screenshot of each
// Exit 77 (skipped) with one line when the engine, puppeteer-core or the build is missing.
//   browser_test.js ENGINE WEB_DIR SHOT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const engines = require('./engines');
const { sleep } = engines;
const view = require('./view');
const stored = require('./stored_save');

const flushed = (l) => l === 'ruvanta: flushed /persist/playerdata.plist';

// Whether the page's audio context is running within a few seconds (resuming is asynchronous).
async function audioRuns(page) {
  for (let i = 0; i < 50; i++) {
    if (await page.eval(() => RuvantaDevice.audio.state) === 'running') return true;
    await sleep(100);
  }
  return false;
}

// Where the cover's "Licences" link is, and whether it is the element a tap there reaches.
function licencesLink(page) {
  return page.eval(() => {
    const a = document.querySelector('#licences a');
    if (!a) return null;
    const r = a.getBoundingClientRect();
    const shown = r.width > 0 && r.height > 0 && r.bottom <= window.innerHeight;
    return { text: a.textContent, href: a.getAttribute('href'), shown,
             onTop: shown && document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === a };
  });
}

async function checkLicencesOnCover(page, checks) {
  const link = await licencesLink(page);
  checks.check(link && link.text === 'Licences' && link.shown && link.onTop,
    'the cover shows a "Licences" link a tap reaches: ' + JSON.stringify(link));
  const text = await page.eval((href) => fetch(href).then((r) => r.text()), link ? link.href : 'licences.html');
  checks.check(text.includes('MIT License') && text.includes('GNU LESSER GENERAL PUBLIC LICENSE') &&
    text.includes('Portions of this software are copyright'), 'it opens the game\'s licence and the notices');
}

async function phoneTap({ engine, base, checks, shotDir }) {
  const page = await engine.newPage({ width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  const at = await view.startGame(page, base + '?args=--seed,5', () => checkLicencesOnCover(page, checks));
  const running = await licencesLink(page);
  checks.check(running && !running.shown, 'the link is gone once the game runs: ' + JSON.stringify(running));
  const box = await view.canvasBox(page);
  checks.check(Math.abs(box.width - 390) < 1 && Math.abs(box.height - 390 * 16 / 9) < 1 && Math.abs(box.top - (844 - box.height) / 2) < 1,
    '9:19.5: the canvas is the 9:16 box, centred: ' + JSON.stringify(box));
  checks.check(Math.abs(box.pixelsWide - 1170) <= 1 && Math.abs(box.pixelsHigh - 2080) <= 1,
    'canvas drawn at device pixels 1170 x 2080: ' + box.pixelsWide + ' x ' + box.pixelsHigh);
  await view.checkAudio(page, checks, at);
  // A context the browser suspends later (a call, another tab's sound) runs again at the next tap.
  await page.eval(() => RuvantaDevice.audio.suspend().then(() => true));
  await sleep(1000);
  // The menu's intro is skipped with a tap, as a player would.
  await view.tapDesign(page, 288, 512);
  checks.check(await audioRuns(page), 'a suspended audio context runs again at the next tap');
  await sleep(1000);
  await page.screenshot(path.join(shotDir, 'menu.png'));
  // And every time (SDL's own resume listens only once).
  await page.eval(() => RuvantaDevice.audio.suspend().then(() => true));
  await page.log.poll();
  const before = page.log.lines.length;
  const start = await view.tapDesign(page, 288, 358);
  checks.check(await audioRuns(page), 'suspended again, it runs again at the tap after');
  const began = await page.log.waitTrace('touch', 'began', 10, before);
  checks.check(view.landsOn(began, 288, 358, start.tolerance), 'tap on Start arrives at design (288, 358): ' + began);
  checks.check(page.log.trace('touch', 'began', at).length === 2,
    'one touch began per tap (no extra mouse touch): ' + page.log.trace('touch', undefined, at).join(' | '));
  await page.log.waitTrace('scene', 'GameLayer', 20, before);
  checks.check(true, 'the tap on Start opens a board');
  await sleep(3000);
  await page.screenshot(path.join(shotDir, 'board.png'));

  await page.log.poll();
  const hiddenAt = page.log.lines.length;
  await view.setVisibility(page, 'hidden');
  await page.log.waitTrace('lifecycle', 'background', 5, hiddenAt);
  await page.log.waitFor(flushed, 'the save flushed to IndexedDB', 10, hiddenAt);
  const saved = await stored.read(page);
  checks.check(saved !== null && saved.includes('<key>musicVol</key>'), 'hidden: the save is in IndexedDB');
  await page.log.poll();
  const shownAt = page.log.lines.length;
  await view.setVisibility(page, 'visible');
  await page.log.waitTrace('lifecycle', 'foreground', 5, shownAt);
  checks.check(true, 'hidden then visible traces background and foreground');

  // Another phone's size: the canvas follows, and taps map through the view it gives.
  await page.resize(430, 932);
  await sleep(500);
  const resized = await view.canvasBox(page);
  checks.check(Math.abs(resized.pixelsWide - 1290) <= 1 && Math.abs(resized.pixelsHigh - 2293) <= 1,
    'a resized page draws at 1290 x 2293: ' + resized.pixelsWide + ' x ' + resized.pixelsHigh);
  await page.log.poll();
  const resizedAt = page.log.lines.length;
  const centre = await view.tapDesign(page, 288, 512);
  const moved = await page.log.waitTrace('touch', 'began', 10, resizedAt);
  checks.check(view.landsOn(moved, 288, 512, centre.tolerance), 'after the resize a tap maps through the new view: ' + moved);
  checks.check(page.log.errors.length === 0, 'no page error on the phone: ' + page.log.errors.join(' | '));
  await page.close();
}

// Held sideways at the first tap: the turn cover, and no game until the phone is upright.
async function turnAtStart({ engine, base, checks, shotDir }) {
  const page = await engine.newPage({ width: 844, height: 390, deviceScaleFactor: 2, mobile: true });
  const at = await page.goto(base + '?args=--seed,5');
  await page.log.waitFor((l) => l === 'ruvanta: ready', 'the tap-to-start cover', 60, at);
  if (!(await page.eval(() => RuvantaDevice.sideways.matches))) {
    checks.check(true, 'turn: this engine does not emulate a sideways phone (no coarse pointer); left out');
    await page.close();
    return;
  }
  await page.tap(422, 195);
  await sleep(1500);
  await page.log.poll();
  checks.check(await page.eval(() => getComputedStyle(document.getElementById('turn')).display !== 'none'),
    'sideways at the tap: the turn cover shows');
  checks.check(page.log.trace('scene', undefined, at).length === 0, 'sideways at the tap: the game waits');
  checks.check(page.log.lines.slice(at).some((l) => l.startsWith('ruvanta: audio context')), 'the tap still started the sound');
  await page.screenshot(path.join(shotDir, 'turn-cover.png'));
  await page.resize(390, 844);
  await page.log.waitTrace('scene', 'MainMenu', 30, at);
  checks.check(true, 'upright: the game starts');
  await sleep(1000);
  await page.log.poll();
  let mark = page.log.lines.length;
  let tap = await view.tapDesign(page, 288, 512);
  let began = await page.log.waitTrace('touch', 'began', 10, mark);
  checks.check(view.landsOn(began, 288, 512, tap.tolerance), 'upright: laid out for the upright shape, taps exact: ' + began);
  // Sideways again: paused under the cover; upright: back, the taps as exact.
  await page.resize(844, 390);
  await page.log.waitTrace('lifecycle', 'background', 5, mark);
  await page.resize(390, 844);
  await page.log.waitTrace('lifecycle', 'foreground', 5, mark);
  await sleep(500);
  await page.log.poll();
  mark = page.log.lines.length;
  tap = await view.tapDesign(page, 288, 700);
  began = await page.log.waitTrace('touch', 'began', 10, mark);
  checks.check(view.landsOn(began, 288, 700, tap.tolerance), 'turned sideways and back: taps still exact: ' + began);
  checks.check(page.log.errors.length === 0, 'no page error through the turns: ' + page.log.errors.join(' | '));
  await page.close();
}

async function autoplayAndReload({ engine, base, checks }) {
  const page = await engine.newPage({ width: 600, height: 800 });
  const at = await view.startGame(page, base + '?args=--seed,525,--autoplay,--boards,2');
  await page.log.waitFor((l) => l === 'ruvanta: finished', 'autoplay to finish two boards', 240, at);
  checks.check(page.log.lines.some((l) => l.startsWith('autoplay: 2 boards')), 'autoplay completes 2 boards');
  checks.check(page.log.errors.length === 0, 'no page error during autoplay: ' + page.log.errors.join(' | '));
  await page.log.waitFor(flushed, 'the save flushed', 10, at);
  const levels = stored.int(await stored.read(page), 'totalLevelsCompleted');
  checks.check(levels >= 2, 'the save in IndexedDB counts the boards: totalLevelsCompleted ' + levels);

  // The second visit comes from the service worker's cache: with the network gone, too.
  await page.eval(() => navigator.serviceWorker.ready.then(() => true));
  await page.setOffline(true);
  const again = await view.startGame(page, base + '?args=--seed,7');
  checks.check(true, 'offline, the reloaded page starts from the service worker\'s cache');
  const kinds = page.log.lines.slice(again).filter((l) => / (save|load)$/.test(l)).map((l) => l.split(' ')[1]);
  checks.check(kinds[0] === 'load', 'after a reload the save is read first, no fresh defaults written: ' + kinds.join(','));
  await page.log.poll();
  const hiddenAt = page.log.lines.length;
  await view.setVisibility(page, 'hidden');
  await page.log.waitFor(flushed, 'the save flushed', 10, hiddenAt);
  const kept = stored.int(await stored.read(page), 'totalLevelsCompleted');
  checks.check(kept === levels, 'the reloaded game saves the same progress: ' + kept);
  checks.check(page.log.errors.length === 0, 'no page error after the reload: ' + page.log.errors.join(' | '));
  await page.setOffline(false);
  await page.close();
}

// A stored save that does not parse is moved aside as on the desktop, and a --script named by
// a path beside the page is fetched and run (its quit ends the run).
async function corruptSaveAndScript({ engine, base, checks, webDir }) {
  const page = await engine.newPage();
  const first = await page.goto(base);
  await page.log.waitFor((l) => l === 'ruvanta: ready', 'the tap-to-start cover', 60, first);
  await stored.write(page, stored.SAVE, '<plist><dict><key>gold');
  const script = 'browser-test-script-' + engine.name + '.txt';
  fs.writeFileSync(path.join(webDir, script), 'wait 1\nquit\n');
  try {
    const at = await view.startGame(page, base + '?args=--script,' + script);
    const lines = () => page.log.lines.slice(at);
    checks.check(lines().some((l) => l.includes('does not parse; moved to /persist/playerdata.plist.bad')),
      'a corrupt stored save is moved aside');
    await page.log.waitFor((l) => l === 'ruvanta: finished', 'the fetched script to quit', 20, at);
    const quitAt = page.log.trace('save', undefined, at).pop();
    checks.check(quitAt !== undefined && Math.abs(Number(quitAt.split(' ')[0]) - 1) < 0.1,
      'the fetched script ran: quit after its wait 1 saved at ' + quitAt);
    const kept = await stored.read(page, '/persist/playerdata.plist.bad');
    checks.check(kept === '<plist><dict><key>gold', 'the moved-aside save keeps its bytes in IndexedDB');
    checks.check(page.log.errors.length === 0, 'no page error with a corrupt save: ' + page.log.errors.join(' | '));
  } finally {
    fs.rmSync(path.join(webDir, script), { force: true });
    await page.close();
  }
}

// The shapes of the screens test, as a browser shows them.
const SHAPES = [
  { name: '9x21', width: 360, height: 840, deviceScaleFactor: 3, mobile: true },
  { name: '9x19.5', width: 390, height: 844, deviceScaleFactor: 3, mobile: true, insets: { top: 47, bottom: 34 } },
  { name: '9x16', width: 360, height: 640, deviceScaleFactor: 3, mobile: true },
  { name: '3x4', width: 768, height: 1024, deviceScaleFactor: 2, mobile: true },
  { name: '4x3', width: 1024, height: 768, deviceScaleFactor: 1 },
  { name: '16x9', width: 1280, height: 720, deviceScaleFactor: 1 },
  { name: '21x9', width: 1680, height: 720, deviceScaleFactor: 1 },
];

// The canvas's box is the page's style alone, the same in every engine: chromium checks it here
// (the phone tap checks one shape in each).
async function shapes({ engine, base, checks, shotDir }) {
  if (engine.name !== 'chromium') {
    checks.check(true, 'shapes: checked in chromium');
    return;
  }
  for (const shape of SHAPES) {
    const page = await engine.newPage(shape);
    let insets = { top: 0, bottom: 0, left: 0, right: 0 };
    if (shape.insets && page.emulateSafeArea) insets = { ...insets, ...(await page.emulateSafeArea(shape.insets)) };
    const at = await view.startGame(page, base + '?args=--seed,5');
    const box = await view.canvasBox(page);
    const safeW = shape.width - insets.left - insets.right, safeH = shape.height - insets.top - insets.bottom;
    const aspect = box.width / box.height;
    const inRange = aspect >= 576 / 1024 - 0.003 && aspect <= 768 / 1024 + 0.003;
    const fills = Math.abs(box.width - safeW) < 1 || Math.abs(box.height - safeH) < 1;
    const centred = Math.abs(box.left - insets.left - (safeW - box.width) / 2) < 1 &&
      Math.abs(box.top - insets.top - (safeH - box.height) / 2) < 1;
    const pixels = Math.abs(box.pixelsWide - box.width * shape.deviceScaleFactor) <= 1 &&
      Math.abs(box.pixelsHigh - box.height * shape.deviceScaleFactor) <= 1;
    checks.check(inRange && fills && centred && pixels, shape.name + ': the canvas is ' + box.width.toFixed(1) + ' x ' +
      box.height.toFixed(1) + ' at (' + box.left.toFixed(1) + ', ' + box.top.toFixed(1) + ') of ' + shape.width + ' x ' +
      shape.height + (shape.insets ? ' with insets ' + JSON.stringify(insets) : '') + ', ' + box.pixelsWide + ' x ' +
      box.pixelsHigh + ' pixels');
    const letterbox = await page.eval(() => new Promise((resolve) => {
      const m = /url\("?([^")]+)"?\)/.exec(getComputedStyle(document.body).backgroundImage);
      if (!m) return resolve(0);
      const img = new Image();
      img.onload = () => resolve(img.naturalWidth);
      img.onerror = () => resolve(0);
      img.src = m[1];
    }));
    checks.check(letterbox > 0, shape.name + ': the letterbox image is behind the canvas');
    await sleep(500);
    await view.tapDesign(page, page.laidOutWidth / 2, 512);  // skips the intro
    await sleep(1200);
    await page.screenshot(path.join(shotDir, 'shape-' + shape.name + '.png'));
    await page.log.poll();
    const mark = page.log.lines.length;
    const tap = await view.tapDesign(page, page.laidOutWidth / 2, 358);
    const began = await page.log.waitTrace('touch', 'began', 10, mark);
    checks.check(view.landsOn(began, page.laidOutWidth / 2, 358, tap.tolerance),
      shape.name + ': laid out ' + page.laidOutWidth + ' points across, a tap on Start lands on it: ' + began);
    await page.log.waitTrace('scene', 'GameLayer', 20, mark);
    await sleep(1500);
    await page.screenshot(path.join(shotDir, 'shape-' + shape.name + '-board.png'));
    checks.check(page.log.errors.length === 0, shape.name + ': no page error: ' + page.log.errors.join(' | '));
    await page.close();
  }
}

const CASES = [['phone tap', phoneTap], ['turn at start', turnAtStart], ['autoplay and reload', autoplayAndReload],
               ['corrupt save and script', corruptSaveAndScript], ['shapes', shapes]];

const [name, webDir, shotDir] = process.argv.slice(2);
engines.run({ name, webDir, shotDir }, (env) => engines.runCases(env, CASES));
