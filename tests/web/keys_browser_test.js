#!/usr/bin/env node
// The browser build played by keys alone, in Debian's chromium (tests/web/chromium.js), checked
// on the console trace:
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
const fs = require('fs');
const path = require('path');

const webDir = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build', 'web'));
const shotDir = path.resolve(process.argv[3] || path.join(webDir, '..', 'web-shots'));
const web = require('./chromium')(webDir, 'keys browser test');
const { check, sleep } = web;

async function keysToABoard(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 600, height: 800 });
  const con = new web.Console(page);
  await page.goto(base + '?args=--seed,5', { waitUntil: 'load' });
  await con.waitLine('ruvanta: ready', 60);
  await page.keyboard.press('Enter');
  await con.waitTrace('scene', 'MainMenu', 30);
  check(true, 'Enter on the cover starts the game');
  await sleep(500);
  let at = con.mark;
  await page.keyboard.press('Enter');
  await con.waitTrace('key', 'press Return', 10, at);
  await con.waitTrace('focus', 'MainMenu Start', 10, at);
  check(true, 'Return reaches the game as the key "Return" and skips the intro; the focus is on Start');
  await sleep(800);
  fs.mkdirSync(shotDir, { recursive: true });
  await page.screenshot({ path: path.join(shotDir, 'keys-menu.png') });

  at = con.mark;
  await page.keyboard.press('Enter');
  await con.waitTrace('scene', 'GameLayer', 20, at);
  check(true, 'Return presses Start: a board');
  check(true, 'the board\'s cursor appears: ' + await con.waitTrace('cursor', undefined, 10, at));
  // The lesson first, then the path's first showing; then it is the player's turn.
  const turn = con.mark;
  await con.waitFor((l) => / state [23] /.test(l), 'the player\'s turn', 40, turn);
  await sleep(300);
  await page.screenshot({ path: path.join(shotDir, 'keys-board.png') });
  at = con.mark;
  await page.keyboard.press('Enter');
  await con.waitTrace('touch', 'began 2000', 10, at);
  const selected = await con.waitTrace('event', 'TILE_SELECTED', 10, at);
  // Right: the tile's own symbol sound, and no crack.
  await con.waitTrace('sound', 'oneshot event:/SFX/Symbol Appear/', 10, at);
  await sleep(200);
  check(con.count((l) => l.includes('RV_SFX_Block_Crack'), turn) === 0,
    'Return taps the tile under the cursor, the path\'s first, and it is right: ' + selected);
  check(con.errors.length === 0, 'no page error: ' + con.errors.join(' | '));
  await context.close();
}

async function lessMotion(browser, base) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  const con = new web.Console(page);
  const script = 'keys-browser-test-script.txt';
  fs.writeFileSync(path.join(webDir, script), 'wait 1\ndump /dump.json\nquit\n');
  try {
    await page.goto(base + '?args=--scene,options,--script,' + script, { waitUntil: 'load' });
    await con.waitLine('ruvanta: ready', 60);
    await page.keyboard.press('Enter');
    await con.waitLine('ruvanta: finished', 30);
    const dump = JSON.parse(await page.evaluate(() => FS.readFile('/dump.json', { encoding: 'utf8' })));
    check(dump.stats.settings.reducedMotion === true, 'prefers-reduced-motion: reduce starts the game with reduced motion on');
    check(dump.stats.settings.pairWindowMs === 750 && dump.stats.settings.vibration === false,
      'and the other settings at the game\'s own: ' + JSON.stringify(dump.stats.settings));
    check(await page.evaluate(() => typeof navigator.vibrate === 'function'), 'this browser can vibrate (navigator.vibrate)');
    check(con.errors.length === 0, 'no page error: ' + con.errors.join(' | '));
  } finally {
    fs.rmSync(path.join(webDir, script), { force: true });
    await context.close();
  }
}

(async () => {
  const { base, stop } = await web.serve();
  const browser = await web.launch();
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
    stop();
  }
  console.log(web.failures() ? 'keys browser test: ' + web.failures() + ' failed'
    : 'keys browser test: all passed; screenshots in ' + shotDir);
  process.exit(web.failures() ? 1 : 0);
})().catch((e) => {
  console.log('FAIL  ' + e.stack);
  process.exit(1);
});
