// Where the game's design points lie on the page, for tests that tap them or look at them (and
// the page's visibility, which they switch): the
// canvas's box (the page's style) and the view the game makes of its pixels, with the engine's
// arithmetic (fixed height, 576 to 768 points across, letterboxed beyond; a page resized after the
// game started keeps the width it was laid out for, fitted whole).
'use strict';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const DESIGN_H = 1024;
const NARROWEST = 576;
const WIDEST = 768;

async function canvasBox(page) {
  return page.eval(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixelsWide: c.width, pixelsHigh: c.height,
             innerWidth: window.innerWidth, innerHeight: window.innerHeight };
  });
}

// The design width a canvas of these pixels is laid out for.
function widthFor(box) {
  const w = Math.ceil(box.pixelsWide / (box.pixelsHigh / DESIGN_H) - 1e-4);
  return Math.min(WIDEST, Math.max(NARROWEST, w));
}

// The view of `box` for a game laid out `laidOut` points wide: CSS pixels per point and the CSS
// position of the design area's top-left corner.
function viewOf(box, laidOut) {
  const fw = box.pixelsWide, fh = box.pixelsHigh;
  const s = Math.min(fw / laidOut, fh / DESIGN_H);  // canvas pixels per point
  const f = box.width / fw;  // CSS pixels per canvas pixel
  return { width: laidOut, cssPerPoint: s * f, left: box.left + (fw - laidOut * s) / 2 * f,
           top: box.top + (fh - DESIGN_H * s) / 2 * f };
}

async function designToPage(page, x, y) {
  const box = await canvasBox(page);
  if (!page.laidOutWidth) page.laidOutWidth = widthFor(box);
  const v = viewOf(box, page.laidOutWidth);
  // One CSS pixel either way, in points (taps land on whole pixels in some engines).
  return { x: v.left + x * v.cssPerPoint, y: v.top + (DESIGN_H - y) * v.cssPerPoint, tolerance: 1.1 / v.cssPerPoint + 0.1 };
}

async function tapDesign(page, x, y) {
  const at = await designToPage(page, x, y);
  await page.tap(at.x, at.y);
  return at;
}

// A "touch began" trace line at (x, y), within the tolerance.
function landsOn(line, x, y, tolerance) {
  const p = (line || '').split(' ');
  return Math.abs(Number(p[4]) - x) <= tolerance && Math.abs(Number(p[5]) - y) <= tolerance;
}

// Loads the page, taps its cover (after `beforeTap`, when given) and waits for the main menu;
// returns where the new page's lines begin in page.log. The view is the one of the canvas at this
// start.
async function startGame(page, url, beforeTap = async () => {}) {
  const at = await page.goto(url);
  await page.log.waitFor((l) => l === 'ruvanta: ready', 'the tap-to-start cover', 60, at);
  await beforeTap();
  const vp = await page.eval(() => [window.innerWidth, window.innerHeight]);
  await page.tap(vp[0] / 2, vp[1] / 2);
  await page.log.waitTrace('scene', 'MainMenu', 30, at);
  page.laidOutWidth = widthFor(await canvasBox(page));
  return at;
}

// After the starting tap: the page made the audio context inside it (its line comes before the
// game's first), the game's sound plays through that context, and it runs.
async function checkAudio(page, checks, at) {
  let state = null;
  for (let i = 0; i < 30; i++) {
    state = await page.eval(() => ({
      state: RuvantaDevice.audio ? RuvantaDevice.audio.state : 'none',
      shared: !!(RuvantaDevice.audio && window.Module.SDL2 && Module.SDL2.audioContext === RuvantaDevice.audio),
      playing: !!(window.Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode),
    }));
    if (state.state === 'running' && state.playing) break;
    await sleep(100);
  }
  await page.log.poll();
  const lines = page.log.lines.slice(at);
  const made = lines.findIndex((l) => l.startsWith('ruvanta: audio context'));
  const firstScene = lines.findIndex((l) => / scene /.test(l));
  checks.check(made >= 0 && (firstScene < 0 || made < firstScene),
    'the audio context is made inside the tap, before the game starts: ' + (lines[made] || 'no line'));
  checks.check(state.shared && state.playing, 'the game\'s sound plays through that context: ' + JSON.stringify(state));
  checks.check(state.state === 'running', 'the audio context is running after the tap: ' + state.state);
}

// The page told it is hidden or visible, as a phone's browser tells it (a page of engines.js or of
// puppeteer).
async function setVisibility(page, state) {
  await page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => s });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => s === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

module.exports = { setVisibility, canvasBox, widthFor, viewOf, designToPage, tapDesign, landsOn, startGame, checkAudio, NARROWEST, WIDEST };
