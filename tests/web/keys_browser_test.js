#!/usr/bin/env node
// The browser build played by keys alone in one engine (tests/web/engines.js: chromium, firefox
// or webkit), checked on the page's lines:
//   keys          Enter on the "Tap to start" cover starts the game, Return skips the intro and
//                 presses Start (the focus waits there), the board's cursor appears on the path's
//                 first tile and Return taps it: the right tile, judged as a touch's tap; the
//                 focus on the menu and the cursor on the board are kept as screenshots
//   less motion   a page whose browser asks for reduced motion (where the engine can be made
//                 to ask: chromium) starts with the game's reduced motion on, one that does not
//                 with it off (the player's settings file says nothing yet), the other settings
//                 at the game's own; the options offer vibration where navigator.vibrate exists
//                 (the keys walk down to it)
// Exit 77 (skipped) with one line when the engine, puppeteer-core or the build is missing.
//   keys_browser_test.js ENGINE WEB_DIR SHOT_DIR      (ONLY=NAME runs one case)
'use strict';
const fs = require('fs');
const path = require('path');
const engines = require('./engines');
const { sleep } = engines;

async function keysToABoard({ engine, base, checks, shotDir }) {
  const page = await engine.newPage({ width: 600, height: 800 });
  const log = page.log;
  const loaded = await page.goto(base + '?args=--seed,5');
  await log.waitFor((l) => l === 'ruvanta: ready', 'the cover', 60, loaded);
  await page.key('Enter');
  await log.waitTrace('scene', 'MainMenu', 30, loaded);
  checks.check(true, 'Enter on the cover starts the game');
  await sleep(500);
  await log.poll();
  let at = log.lines.length;
  await page.key('Enter');
  await log.waitTrace('key', 'press Return', 10, at);
  await log.waitTrace('focus', 'MainMenu Start', 10, at);
  checks.check(true, 'Return reaches the game as the key "Return" and skips the intro; the focus is on Start');
  await sleep(800);
  await page.screenshot(path.join(shotDir, 'keys-menu.png'));

  await log.poll();
  at = log.lines.length;
  await page.key('Enter');
  await log.waitTrace('scene', 'GameLayer', 20, at);
  checks.check(true, 'Return presses Start: a board');
  checks.check(true, 'the board\'s cursor appears: ' + await log.waitTrace('cursor', undefined, 10, at));
  // The lesson first, then the path's first showing; then it is the player's turn.
  await log.poll();
  const turn = log.lines.length;
  await log.waitFor((l) => / state [23] /.test(l), 'the player\'s turn', 40, turn);
  await sleep(300);
  await page.screenshot(path.join(shotDir, 'keys-board.png'));
  await log.poll();
  at = log.lines.length;
  await page.key('Enter');
  await log.waitTrace('touch', 'began 2000', 10, at);
  const selected = await log.waitTrace('event', 'TILE_SELECTED', 10, at);
  // Right: the tile's own symbol sound, and no crack.
  await log.waitTrace('sound', 'oneshot event:/SFX/Symbol Appear/', 10, at);
  await sleep(200);
  await log.poll();
  checks.check(!log.lines.slice(turn).some((l) => l.includes('RV_SFX_Block_Crack')),
    'Return taps the tile under the cursor, the path\'s first, and it is right: ' + selected);
  checks.check(log.errors.length === 0, 'no page error: ' + log.errors.join(' | '));
}

async function lessMotion({ engine, base, checks, webDir }) {
  const page = await engine.newPage({ width: 600, height: 800 });
  // Where the engine cannot ask for reduced motion, the browser's own answer (no preference).
  const reduce = await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const script = 'keys-browser-test-script-' + engine.name + '.txt';
  // Down through every item of the options: Vibration among them where the page can vibrate.
  fs.writeFileSync(path.join(webDir, script), 'wait 1\n' + 'key Down\nwait 0.1\n'.repeat(12) + 'dump /dump.json\nquit\n');
  try {
    const loaded = await page.goto(base + '?args=--scene,options,--script,' + script);
    await page.log.waitFor((l) => l === 'ruvanta: ready', 'the cover', 60, loaded);
    await page.key('Enter');
    await page.log.waitFor((l) => l === 'ruvanta: finished', 'the script to end', 30, loaded);
    const dump = JSON.parse(await page.eval(() => FS.readFile('/dump.json', { encoding: 'utf8' })));
    const settings = dump.stats.settings;
    checks.check(settings.reducedMotion === reduce, reduce
      ? 'prefers-reduced-motion: reduce starts the game with reduced motion on'
      : 'no preference for reduced motion: the game starts with it off');
    checks.check(settings.pairWindowMs === 750 && settings.vibration === false,
      'and the other settings at the game\'s own: ' + JSON.stringify(settings));
    const canVibrate = await page.eval(() => typeof navigator.vibrate === 'function');
    const walk = page.log.trace('focus', 'OptionsMenu ', loaded).map((l) => l.split(' ').pop());
    checks.check(walk.includes('PairWindow') && walk.includes('Vibration') === canVibrate,
      'the options offer vibration where navigator.vibrate exists (' + canVibrate + '): ' + walk.join(' '));
    checks.check(page.log.errors.length === 0, 'no page error: ' + page.log.errors.join(' | '));
  } finally {
    fs.rmSync(path.join(webDir, script), { force: true });
  }
}

const CASES = [['keys', keysToABoard], ['less motion', lessMotion]];

const [name, webDir, shotDir] = process.argv.slice(2);
engines.run({ name, webDir, shotDir, label: 'keys browser test', deadlineSeconds: 280 },
  (env) => engines.runCases(env, CASES));
