#!/usr/bin/env node
// A new build reaches a player who has the old one: three builds of the page (web/publish.py on
// the wasm build's stage, each with its page script marked), served one after the other under the
// same address by a server whose files the browser may keep an hour (as most hosts allow), to one
// chromium profile:
//   A        the first visit: the page runs A and its service worker stores every file of A
//   B        the next visit still runs A, from the worker's cache; the new worker downloads all of
//            B's files (none of A's, and B's page itself though the browser holds A's under the
//            same name), into a cache of B's alone, and the main menu offers "A new version is
//            ready - tap to update"; the next start runs B and A's cache is gone; offline too
//   C        the offer tapped on the main menu: the page reloads into C
// Exit 77 (skipped) with one line when chromium, puppeteer-core or the builds are missing.
//   update_test.js STAGE_DIR RESOURCES_DIR WEB_DIR
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const [stageDir, resources, webDir] = process.argv.slice(2).map((p) => path.resolve(p));
const web = require('./chromium')(webDir, 'update test');
const { check, launch, sleep } = web;
if (!fs.existsSync(path.join(stageDir, 'screens.tsv'))) {
  console.log('SKIPPED: update test: no wasm build stage in ' + stageDir + ' (make web)');
  process.exit(77);
}

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'ruvanta-update-'));

// A build of the page, published from a copy of the stage whose page script names it.
function publish(name) {
  const stage = path.join(root, 'stage-' + name);
  fs.cpSync(stageDir, stage, { recursive: true });
  fs.appendFileSync(path.join(stage, 'ruvanta-page.js'), '\n// build ' + name + '\n');
  const out = path.join(root, name);
  execFileSync('python3', [path.join(web.root, 'web', 'publish.py'), '--stage', stage, '--resources', resources,
    '--screens', path.join(stage, 'screens.tsv'), '--out', out], { stdio: ['ignore', 'ignore', 'inherit'] });
  const page = fs.readFileSync(path.join(out, 'index.html'), 'utf8');
  const build = JSON.parse(/<script id="ruvanta-build" type="application\/json">(.*?)<\/script>/.exec(page)[1]);
  // What its worker keeps: every file but the worker itself.
  return { name, id: build.build, files: fs.readdirSync(out).filter((f) => f !== 'ruvanta-sw.js').sort() };
}

// `root`/current, which serve() points at one build or another, each file kept an hour by the
// browser (ETags let a revalidation tell a changed file).
function serve() {
  const types = { '.js': 'text/javascript', '.html': 'text/html', '.wasm': 'application/wasm', '.bin': 'application/octet-stream' };
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/current\/?/, '') || 'index.html';
    const file = path.join(fs.realpathSync(path.join(root, 'current')), rel);
    if (rel.includes('..') || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const body = fs.readFileSync(file);
    const etag = '"' + require('crypto').createHash('sha256').update(body).digest('hex').slice(0, 16) + '"';
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', ETag: etag,
      'Cache-Control': 'max-age=3600' };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    res.writeHead(200, { ...headers, 'Content-Length': body.length });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function point(build) {
  const link = path.join(root, 'current');
  fs.rmSync(link + '.next', { force: true });
  fs.symlinkSync(build.name, link + '.next');
  fs.renameSync(link + '.next', link);
}

// The build the page runs and what each of the worker's caches holds (file names).
async function state(page) {
  return page.evaluate(async () => {
    const caches_ = {};
    for (const key of await caches.keys()) {
      const cache = await caches.open(key);
      caches_[key] = (await cache.keys()).map((r) => new URL(r.url).pathname.split('/').pop()).sort();
    }
    return { build: window.Ruvanta.loader.build.build, caches: caches_, update: document.body.classList.contains('update-ready'),
      offer: document.getElementById('update').textContent };
  });
}

// The first build a browser meets stores what its page fetches; the large icons and the licences
// page only once something asks for them. A later build stores every file before it takes over.
const onDemand = (f) => /-512\.png$/.test(f) || f === 'licences.html';

async function waitCache(page, build, what, firstVisit = false) {
  const files = build.files.filter((f) => !firstVisit || !onDemand(f));
  for (let t = 0; t < 300; t++) {
    const s = await state(page);
    const held = s.caches['ruvanta-' + build.id] || [];
    if (files.every((f) => held.includes(f))) return s;
    await sleep(100);
  }
  throw new Error('timed out waiting for ' + what + '; caches ' + JSON.stringify(await state(page)));
}

async function visit(page, lines, url, tap) {
  const at = lines.mark;
  await page.goto(url, { waitUntil: 'load' });
  await lines.waitLine('ruvanta: ready', 60, at);
  if (tap) {
    await page.mouse.click(10, 10);
    await lines.waitTrace('scene', 'MainMenu', 30, at);
  }
  return at;
}

(async () => {
  const builds = ['A', 'B', 'C'].map(publish);
  check(new Set(builds.map((b) => b.id)).size === 3, 'three builds: ' + builds.map((b) => b.id).join(' '));
  const [a, b, c] = builds;
  point(a);
  const server = await serve();
  const url = 'http://127.0.0.1:' + server.address().port + '/current/';
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ruvanta-update-profile-'));
  const browser = await launch(profile);
  try {
    const page = (await browser.pages())[0] || await browser.newPage();
    await page.setViewport({ width: 600, height: 800 });
    const lines = new web.Console(page);

    await visit(page, lines, url, true);
    await lines.waitLine('ruvanta: every asset is in', 60);
    let s = await waitCache(page, a, 'A stored', true);
    const heldA = JSON.stringify(s.caches['ruvanta-' + a.id]);
    check(s.build === a.id && Object.keys(s.caches).length === 1, 'A: the page runs A, its worker has stored what A\'s page fetched: ' +
      JSON.stringify(Object.keys(s.caches)));

    point(b);
    let at = await visit(page, lines, url, false);
    s = await state(page);
    check(s.build === a.id, 'B served: the next visit still runs A, from the cache');
    await lines.waitLine('ruvanta: update ready', 60, at);
    s = await waitCache(page, b, 'B stored');
    const heldB = s.caches['ruvanta-' + b.id];
    check(JSON.stringify(heldB) === JSON.stringify(b.files), 'B\'s cache holds B\'s files and nothing else: ' + heldB.join(' '));
    check(JSON.stringify(s.caches['ruvanta-' + a.id]) === heldA, 'A\'s cache is untouched while A runs');
    await page.mouse.click(10, 10);
    await lines.waitTrace('scene', 'MainMenu', 30, at);
    await sleep(300);
    s = await state(page);
    check(s.update && s.offer === 'A new version is ready - tap to update', 'on the main menu: "' + s.offer + '" shown: ' + s.update);

    // The next start takes B before anything of A loads.
    at = await visit(page, lines, url, true);
    s = await state(page);
    check(lines.lines.slice(at).includes('ruvanta: taking the new version'), 'the next start takes the new version');
    check(s.build === b.id, 'the next start runs B: ' + s.build);
    check(JSON.stringify(Object.keys(s.caches)) === JSON.stringify(['ruvanta-' + b.id]), 'only B\'s cache is left: ' +
      Object.keys(s.caches).join(' '));

    await page.setOfflineMode(true);
    await visit(page, lines, url, true);
    s = await state(page);
    check(s.build === b.id, 'offline, the page runs B from the cache');
    await page.setOfflineMode(false);

    point(c);
    at = await visit(page, lines, url, true);
    await lines.waitLine('ruvanta: update ready', 60, at);
    await waitCache(page, c, 'C stored');
    await page.waitForSelector('#update', { visible: true, timeout: 10000 });
    const reloaded = lines.mark;
    await page.click('#update');
    await lines.waitLine('ruvanta: ready', 60, reloaded);
    s = await state(page);
    check(s.build === c.id, 'the offer tapped on the main menu: the page reloads into C: ' + s.build);
    check(lines.errors.length === 0, 'no page error: ' + lines.errors.join(' | '));
  } catch (e) {
    check(false, e.message);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(root, { recursive: true, force: true });
  }
  console.log(web.failures() ? 'update test: ' + web.failures() + ' failed' : 'update test: all passed');
  process.exit(web.failures() ? 1 : 0);
})();
