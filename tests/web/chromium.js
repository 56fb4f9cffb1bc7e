// What the browser tests share: Debian's chromium through puppeteer-core, the build served by
// scripts/serve-web.py on a free port, the page's console kept line by line, checks counted.
// Loading it exits 77 (skipped) with one line when chromium, puppeteer-core or the build is
// missing.
//   const web = require('./chromium')(webDir, 'saves browser test');
//   const { base, stop } = await web.serve();
//   const browser = await web.launch();
//   const log = new web.Console(page);  await log.waitTrace('scene', 'MainMenu', 30);
//   web.check(cond, 'what');  ...  process.exit(web.failures() ? 1 : 0);
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { setVisibility } = require('./view');

const root = path.resolve(__dirname, '..', '..');
const chromium = '/usr/bin/chromium';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Trace lines are "T KIND DETAIL"; a detail given must start the line's.
function isTrace(line, kind, detail) {
  const p = line.split(' ');
  return /^\d+\.\d{3}$/.test(p[0]) && p[1] === kind && (detail === undefined || p.slice(2).join(' ').startsWith(detail));
}

// Everything a page logs, in order, and its errors.
class Console {
  constructor(page) {
    this.lines = [];
    this.errors = [];
    // A wait gives up at the first page error, unless the test expects one.
    this.stopOnErrors = true;
    page.on('console', (m) => this.lines.push(m.text()));
    page.on('pageerror', (e) => this.errors.push(String(e)));
  }
  // Where the next line will be: a wait `from` it sees only what comes after.
  get mark() { return this.lines.length; }
  trace(kind, detail) {
    return this.lines.filter((l) => isTrace(l, kind, detail));
  }
  count(pred, from = 0) { return this.lines.slice(from).filter(pred).length; }
  // The first line from index `after` on that pred accepts.
  async waitFor(pred, what, seconds, after = 0) {
    for (let t = 0; t < seconds * 10 && !(this.stopOnErrors && this.errors.length); t++) {
      for (let i = after; i < this.lines.length; i++) if (pred(this.lines[i])) return this.lines[i];
      await sleep(100);
    }
    throw new Error('timed out waiting for ' + what + (this.stopOnErrors && this.errors.length ? '; page errors: ' + this.errors.join(' | ')
      : '; last lines: ' + this.lines.slice(-6).join(' | ')));
  }
  waitLine(line, seconds, after = 0) { return this.waitFor((l) => l === line, line, seconds, after); }
  waitTrace(kind, detail, seconds, after = 0) {
    return this.waitFor((l) => isTrace(l, kind, detail), kind + ' ' + (detail || ''), seconds, after);
  }
}

module.exports = function (webDir, name) {
  function skip(why) {
    console.log('SKIPPED: ' + name + ': ' + why);
    process.exit(77);
  }
  if (!fs.existsSync(chromium)) skip('no ' + chromium + ' (scripts/install-web-deps.sh installs it)');
  if (!fs.existsSync(path.join(webDir, 'ruvanta-sw.js'))) skip('no browser build in ' + webDir + ' (make web)');
  const nodeDir = execFileSync(path.join(root, 'scripts', 'install-web-deps.sh'), ['--node-dir']).toString().trim();
  let puppeteer;
  try {
    puppeteer = require(path.join(nodeDir, 'node_modules', 'puppeteer-core'));
  } catch (e) {
    skip('puppeteer-core not installed in ' + nodeDir + ' (scripts/install-web-deps.sh)');
  }

  let failed = 0;
  return {
    root,
    sleep,
    Console,
    setVisibility,
    check(cond, what) {
      console.log((cond ? 'ok    ' : 'FAIL  ') + what);
      if (!cond) failed++;
      return cond;
    },
    failures: () => failed,
    // Headless chromium; `userDataDir` keeps a profile across launches.
    launch(userDataDir) {
      return puppeteer.launch({ executablePath: chromium, headless: 'new', args: ['--no-sandbox'],
        ...(userDataDir ? { userDataDir } : {}) });
    },
    // webDir on 127.0.0.1, a free port: resolves with the page's address and a way to stop.
    serve() {
      const server = spawn('python3', [path.join(root, 'scripts', 'serve-web.py'), webDir],
        { env: { ...process.env, PORT: '0', SERVE_WEB_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
      return new Promise((resolve, reject) => {
        server.stdout.on('data', (d) => {
          const m = /at (http:\S+)/.exec(d.toString());
          if (m) resolve({ base: m[1], stop: () => server.kill() });
        });
        server.on('exit', (c) => reject(new Error('serve-web.py exited with ' + c)));
      });
    },
  };
};
