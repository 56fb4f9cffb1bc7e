#!/usr/bin/env node
// The browser build in WebKitGTK (the engine of every iPhone's browser), through its WebDriver:
// the page loads, its cover starts the game with a click and the audio context runs after it, the
// menu's Start opens a board, autoplay completes two boards, and a reload keeps that save.
// WebKitGTK has no touch events: its taps are clicks. Exit 77 (skipped) with one line when
// WebKitWebDriver, the MiniBrowser or the build is missing.
//   webkit_smoke.js WEB_DIR SHOT_DIR
'use strict';
const path = require('path');
const engines = require('./engines');
const { sleep } = engines;
const view = require('./view');

const [webDir, shotDir] = process.argv.slice(2);
engines.run({ name: 'webkit', webDir, shotDir, label: 'WebKit smoke test' }, async ({ engine, base, checks, shotDir }) => {
  let page = await engine.newPage({ width: 600, height: 800 });
  const at = await view.startGame(page, base + '?args=--seed,5');
  checks.check(true, 'the page loads and a click on its cover starts the game');
  await view.checkAudio(page, checks, at);
  const box = await view.canvasBox(page);
  checks.check(Math.abs(box.width - 600) < 1 && Math.abs(box.height - 800) < 1, '3:4 page: the canvas fills it: ' + JSON.stringify(box));
  await sleep(1000);
  await view.tapDesign(page, 384, 512);  // skips the intro
  await sleep(1500);
  await page.screenshot(path.join(shotDir, 'menu.png'));
  await page.log.poll();
  const before = page.log.lines.length;
  const start = await view.tapDesign(page, 384, 358);
  const began = await page.log.waitTrace('touch', 'began', 10, before);
  checks.check(view.landsOn(began, 384, 358, start.tolerance), 'a click on Start arrives at its design point: ' + began);
  await page.log.waitTrace('scene', 'GameLayer', 20, before);
  checks.check(true, 'the click on Start opens a board');
  await sleep(3000);
  await page.screenshot(path.join(shotDir, 'board.png'));
  checks.check(page.log.errors.length === 0, 'no page error on the menu and the board: ' + page.log.errors.join(' | '));
  await page.close();

  // A fresh session has fresh storage: the autoplay's save is the only one, and a reload keeps it.
  page = await engine.newPage({ width: 600, height: 800 });
  const played = await view.startGame(page, base + '?args=--seed,525,--autoplay,--boards,2');
  await page.log.waitFor((l) => l === 'ruvanta: finished', 'autoplay to finish two boards', 240, played);
  checks.check(page.log.lines.some((l) => l.startsWith('autoplay: 2 boards')), 'autoplay completes 2 boards');
  await page.log.waitFor((l) => l === 'ruvanta: flushed /persist/playerdata.plist', 'the save flushed', 10, played);
  await page.screenshot(path.join(shotDir, 'autoplay.png'));
  const again = await view.startGame(page, base + '?args=--seed,7,--seconds,2');
  const loads = page.log.lines.slice(again).filter((l) => / (save|load)$/.test(l)).map((l) => l.split(' ')[1]);
  checks.check(loads[0] === 'load', 'after a reload the save is read first: ' + loads.join(','));
  await page.log.waitFor((l) => l === 'ruvanta: finished', 'the reloaded run to end', 20, again);
  const stored = await page.eval(() => FS.readFile('/persist/playerdata.plist', { encoding: 'utf8' }));
  const m = /<key>totalLevelsCompleted<\/key>\s*<integer>(\d+)<\/integer>/.exec(stored || '');
  checks.check(m && Number(m[1]) >= 2, 'the reload keeps the save: totalLevelsCompleted ' + (m ? m[1] : 'missing'));
  checks.check(page.log.errors.length === 0, 'no page error in autoplay and the reload: ' + page.log.errors.join(' | '));
  await page.close();
});
