// The browser engines the page is tested in, behind one small interface: a test asks for an
// engine by name and gets pages to drive with the same calls whichever engine it is.
//   chromium  Debian's chromium through puppeteer-core (DevTools protocol), headless
//   firefox   firefox-esr through puppeteer-core over WebDriver BiDi, under an Xvfb of its own
//             (without a display it has no WebGL) with a PulseAudio null sink (without a sound
//             server its audio context never runs)
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver: plain W3C WebDriver over HTTP,
//             under Xvfb. Its driver reads no console and it has no touch events: its taps are
//             mouse clicks
// Every engine reads the page's lines from window.ruvantaLog, which the page keeps for this.
//
//   const engines = require('./engines');
//   engines.run({ name: 'firefox', webDir, shotDir }, async ({ engine, base, checks, shotDir }) => {
//     const page = await engine.newPage({ width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
//     const at = await page.goto(base + '?args=--seed,5');
//     await page.log.waitFor((l) => l === 'ruvanta: ready', 'the cover', 60, at);
//     await page.tap(195, 422);
//     checks.check(page.log.errors.length === 0, 'no page error');
//   });
// run() serves webDir with scripts/serve-web.py on a free port, starts the
// engine with what it needs, runs the test, ends every process it started (also when the test
// throws), prints one line per check and exits 0, 1 on a failed check, or 77 (skipped, with one
// line saying why) when the engine, puppeteer-core or the build is missing.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const BINARIES = {
  chromium: '/usr/bin/chromium',
  firefox: '/usr/bin/firefox-esr',
  webkit: '/usr/bin/WebKitWebDriver',
};
const MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
// Longer than any page load or script the tests wait for through the driver.
const WEBDRIVER_REQUEST_SECONDS = 90;

// Every process started here, ended on the way out whatever happens.
const children = new Set();
function track(child) {
  children.add(child);
  child.on('exit', () => children.delete(child));
  return child;
}
function endAll() {
  for (const child of children) {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch (e) {
      try { child.kill('SIGKILL'); } catch (e2) { /* already gone */ }
    }
  }
  children.clear();
}
process.on('exit', endAll);
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => { endAll(); process.exit(1); });

// Started in a process group of their own, so that ending one ends what it started.
function start(command, args, options = {}) {
  return track(spawn(command, args, { detached: true, stdio: ['ignore', 'ignore', 'pipe'], ...options }));
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitUntil(test, what, seconds) {
  for (let t = 0; t < seconds * 20; t++) {
    if (await test()) return;
    await sleep(50);
  }
  throw new Error('timed out waiting for ' + what);
}

// Why the engine cannot run here, or null when it can.
function missing(name, webDir) {
  if (!BINARIES[name]) return 'no engine named ' + name;
  if (!fs.existsSync(BINARIES[name])) return 'no ' + BINARIES[name] + ' (scripts/install-web-deps.sh installs it)';
  if (name === 'webkit' && !fs.existsSync(MINIBROWSER)) return 'no ' + MINIBROWSER;
  if ((name === 'firefox' || name === 'webkit') && !hasCommand('Xvfb')) return 'no Xvfb for its display';
  if (name === 'firefox' && !hasCommand('pulseaudio')) return 'no pulseaudio for its sound';
  if (webDir && !fs.existsSync(path.join(webDir, 'ruvanta-sw.js'))) return 'no browser build in ' + webDir + ' (make web)';
  if (name !== 'webkit' && !loadPuppeteer()) return 'puppeteer-core not installed (scripts/install-web-deps.sh)';
  return null;
}

function hasCommand(command) {
  return process.env.PATH.split(':').some((dir) => fs.existsSync(path.join(dir, command)));
}

let puppeteer;
function loadPuppeteer() {
  if (puppeteer === undefined) {
    try {
      const nodeDir = execFileSync(path.join(root, 'scripts', 'install-web-deps.sh'), ['--node-dir']).toString().trim();
      puppeteer = require(path.join(nodeDir, 'node_modules', 'puppeteer-core'));
    } catch (e) {
      puppeteer = null;
    }
  }
  return puppeteer;
}

// --- what every engine needs around it --------------------------------------------------------

async function serve(webDir) {
  const server = start('python3', [path.join(root, 'scripts', 'serve-web.py'), webDir],
    { env: { ...process.env, PORT: '0', SERVE_WEB_QUIET: '1' }, stdio: ['ignore', 'pipe', 'inherit'] });
  const base = await new Promise((resolve, reject) => {
    server.stdout.on('data', (d) => {
      const m = /at (http:\S+)/.exec(d.toString());
      if (m) resolve(m[1]);
    });
    server.on('exit', (c) => reject(new Error('serve-web.py exited with ' + c)));
  });
  return { base, close: () => server.kill() };
}

// An X display of its own: Xvfb picks a free number and writes it to the pipe on fd 3.
async function startXvfb() {
  const xvfb = start('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let stderr = '';
  xvfb.stderr.on('data', (d) => { stderr += d; });
  const display = await new Promise((resolve, reject) => {
    let out = '';
    xvfb.stdio[3].on('data', (d) => {
      out += d;
      if (out.includes('\n')) resolve(':' + out.trim());
    });
    xvfb.on('exit', (c) => reject(new Error('Xvfb exited with ' + c + ': ' + stderr.trim())));
  });
  return display;
}

// A PulseAudio server with one null sink, in a folder of its own (no other session's server or
// settings are touched).
async function startPulse(dir) {
  const socket = path.join(dir, 'pulse.sock');
  const env = { ...process.env, HOME: dir, XDG_RUNTIME_DIR: dir, XDG_CONFIG_HOME: dir };
  const pulse = start('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--disallow-exit',
    '--use-pid-file=no', '--system=no', '-L', 'module-null-sink sink_name=null',
    '-L', 'module-native-protocol-unix socket=' + socket + ' auth-anonymous=1'], { env });
  let stderr = '';
  pulse.stderr.on('data', (d) => { stderr += d; });
  let exited = null;
  pulse.on('exit', (c) => { exited = c; });
  await waitUntil(() => {
    if (exited !== null) throw new Error('pulseaudio exited with ' + exited + ': ' + stderr.trim().split('\n').pop());
    return fs.existsSync(socket);
  }, 'pulseaudio', 20);
  return 'unix:' + socket;
}

// --- the page's lines ---------------------------------------------------------------------------

// The lines of every document the page has shown, in order; read from window.ruvantaLog by
// polling. A new document (a reload, a navigation) starts a new run of lines after the last.
class LineLog {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.errors = [];
    this.doc = null;     // the id of the document being read
    this.next = 0;       // its next line
    this.nextError = 0;
  }

  async poll() {
    let got;
    try {
      got = await this.page.evalRaw((from, fromError) => {
        const l = window.ruvantaLog;
        if (!l) return null;
        return { id: l.id, dropped: l.dropped, lines: l.lines.slice(Math.max(0, from - l.dropped)),
                 errors: l.errors.slice(fromError) };
      }, this.next, this.nextError);
    } catch (e) {
      return;  // between two documents
    }
    if (!got) return;
    if (got.id !== this.doc) {
      if (this.doc !== null) {
        // Read again from the new document's first line.
        this.doc = got.id;
        this.next = 0;
        this.nextError = 0;
        return this.poll();
      }
      this.doc = got.id;
    }
    this.lines.push(...got.lines);
    this.errors.push(...got.errors);
    this.next += got.lines.length;
    this.nextError += got.errors.length;
  }

  trace(kind, detail, after = 0) {
    return this.lines.slice(after).filter((l) => isTrace(l, kind, detail));
  }

  // The first line from index `after` on that `pred` accepts.
  async waitFor(pred, what, seconds, after = 0) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      await this.poll();
      for (let i = after; i < this.lines.length; i++) if (pred(this.lines[i])) return this.lines[i];
      if (this.errors.length) throw new Error('page error while waiting for ' + what + ': ' + this.errors.join(' | '));
      if (Date.now() > until) {
        throw new Error('timed out waiting for ' + what + '; last lines: ' + this.lines.slice(-6).join(' | '));
      }
      await sleep(100);
    }
  }

  waitTrace(kind, detail, seconds, after = 0) {
    return this.waitFor((l) => isTrace(l, kind, detail), kind + ' ' + (detail || ''), seconds, after);
  }
}

// Trace lines are "T KIND DETAIL".
function isTrace(line, kind, detail) {
  const p = line.split(' ');
  return /^\d+\.\d{3}$/.test(p[0]) && p[1] === kind && (detail === undefined || p.slice(2).join(' ').startsWith(detail));
}

// --- puppeteer: chromium and firefox ------------------------------------------------------------

class PuppeteerPage {
  constructor(engine, context, page, viewport) {
    this.owner = engine;
    this.engine = engine.name;
    this.context = context;
    this.page = page;
    this.viewport = viewport;
    this.log = new LineLog(this);
  }

  async goto(url) {
    await this.log.poll();
    const at = this.log.lines.length;
    await this.page.goto(url, { waitUntil: 'load' });
    return at;
  }

  evalRaw(fn, ...args) { return this.page.evaluate(fn, ...args); }
  eval(fn, ...args) { return this.page.evaluate(fn, ...args); }
  // Puppeteer's name, so that helpers written for its pages (stored_save.js) take these too.
  evaluate(fn, ...args) { return this.eval(fn, ...args); }

  async tap(x, y) {
    if (this.viewport.hasTouch) await this.page.touchscreen.tap(x, y);
    else await this.page.mouse.click(x, y);
  }

  click(x, y) { return this.page.mouse.click(x, y); }
  key(key) { return this.page.keyboard.press(key); }

  async screenshot(file) {
    fs.mkdirSync(path.dirname(file), { recursive: true });
    await this.page.screenshot({ path: file });
  }

  // A new size (and turn) of the same device.
  async resize(width, height) {
    this.viewport = { ...this.viewport, width, height };
    await this.page.setViewport(this.viewport);
  }

  setOffline(offline) { return this.page.setOfflineMode(offline); }

  // A notch and a home bar: the page's env(safe-area-inset-*) become these CSS pixels. Chromium
  // only (over its DevTools protocol); returns the insets in force, or null where it cannot.
  async emulateSafeArea(insets) {
    if (this.engine !== 'chromium') return null;
    const cdp = await this.page.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    return { top: 0, bottom: 0, left: 0, right: 0, ...insets };
  }

  // The page's media features (prefers-reduced-motion: reduce, ...) as a browser set so would
  // answer them. Chromium only (over its DevTools protocol); false where it cannot.
  async emulateMediaFeatures(features) {
    if (this.engine !== 'chromium') return false;
    await this.page.emulateMediaFeatures(features);
    return true;
  }

  async close() {
    this.owner.pages.delete(this);
    await this.context.close();
  }
}

class PuppeteerEngine {
  static async launch(name, work) {
    const pp = loadPuppeteer();
    if (name === 'chromium') {
      const browser = await pp.launch({ executablePath: BINARIES.chromium, headless: 'new', args: ['--no-sandbox'] });
      return new PuppeteerEngine(name, browser);
    }
    const display = await startXvfb();
    const pulse = await startPulse(work);
    const browser = await pp.launch({
      browser: 'firefox',
      executablePath: BINARIES.firefox,
      headless: true,
      env: { ...process.env, DISPLAY: display, PULSE_SERVER: pulse, HOME: work, MOZ_HEADLESS: '1' },
      extraPrefsFirefox: {
        // The sound plays into the null sink; no prompt asks whether it may.
        'media.autoplay.default': 0,
        'media.cubeb.backend': 'pulse',
        // A finger, not a mouse: the page's sideways-phone cover answers to (pointer: coarse).
        'ui.primaryPointerCapabilities': 1,
      },
    });
    return new PuppeteerEngine(name, browser);
  }

  constructor(name, browser) {
    this.name = name;
    this.browser = browser;
    this.pages = new Set();
  }

  // Closes what a failed test left open.
  async closePages() {
    for (const page of [...this.pages]) await page.close().catch(() => {});
  }

  // A page in a browser context of its own (its own storage, service workers and cache).
  // options: width, height, deviceScaleFactor, mobile (a phone's user agent and viewport), touch.
  async newPage(options = {}) {
    const context = await this.browser.createBrowserContext();
    const page = await context.newPage();
    const viewport = {
      width: options.width || 800, height: options.height || 600, deviceScaleFactor: options.deviceScaleFactor || 1,
      isMobile: !!options.mobile, hasTouch: options.touch !== undefined ? !!options.touch : !!options.mobile,
    };
    if (options.mobile && this.name === 'chromium') {
      await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel) Mobile' });
    } else {
      await page.setViewport(viewport);
    }
    const made = new PuppeteerPage(this, context, page, viewport);
    this.pages.add(made);
    return made;
  }

  async close() {
    await this.browser.close();
  }
}

// --- WebKit: W3C WebDriver over HTTP ------------------------------------------------------------

class WebDriverPage {
  constructor(driver, session) {
    this.engine = 'webkit';
    this.driver = driver;
    this.session = session;
    this.log = new LineLog(this);
  }

  command(method, what, body) {
    return this.driver.request(method, '/session/' + this.session + what, body);
  }

  async goto(url) {
    await this.log.poll();
    const at = this.log.lines.length;
    await this.command('POST', '/url', { url });
    return at;
  }

  // Runs fn(...args) in the page; a promise it returns is awaited.
  async evalRaw(fn, ...args) {
    const script = 'const done = arguments[arguments.length - 1];' +
      'Promise.resolve().then(() => (' + fn.toString() + ').apply(null, Array.from(arguments).slice(0, -1)))' +
      '.then((v) => done({ value: v === undefined ? null : v }), (e) => done({ error: String(e && e.stack || e) }));';
    const out = await this.command('POST', '/execute/async', { script, args });
    if (out && out.error) throw new Error('in the page: ' + out.error);
    return out ? out.value : null;
  }

  eval(fn, ...args) { return this.evalRaw(fn, ...args); }
  evaluate(fn, ...args) { return this.eval(fn, ...args); }

  // No touch events in WebKitGTK: a tap is a mouse click at that point of the viewport.
  tap(x, y) { return this.click(x, y); }

  click(x, y) {
    return this.command('POST', '/actions', { actions: [{
      type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) },
                { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 50 }, { type: 'pointerUp', button: 0 }],
    }] });
  }

  key(key) {
    const value = { Enter: '\uE007', Escape: '\uE00C', ' ': ' ' }[key] || key;
    return this.command('POST', '/actions', { actions: [{
      type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }],
    }] });
  }

  async screenshot(file) {
    const png = await this.command('GET', '/screenshot');
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, Buffer.from(png, 'base64'));
  }

  // The window is sized so that the page's viewport (inside the browser's frame) gets the size.
  async resize(width, height) {
    for (let attempt = 0; attempt < 3; attempt++) {
      const inner = await this.evalRaw(() => [window.innerWidth, window.innerHeight]);
      if (inner[0] === width && inner[1] === height) return;
      const rect = await this.command('GET', '/window/rect');
      await this.command('POST', '/window/rect',
        { width: rect.width + width - inner[0], height: rect.height + height - inner[1] });
      await sleep(300);
    }
  }

  setOffline() { throw new Error('WebKit\'s driver cannot take the page offline'); }

  // The driver has no media emulation.
  async emulateMediaFeatures() { return false; }

  async close() {
    // A browser that does not close (seen on a loaded two-core machine: the driver never
    // answered) is ended with its driver, and the next page gets a fresh one.
    await this.driver.request('DELETE', '/session/' + this.session).catch(() => this.driver.restart());
    this.driver.session = null;
    this.driver.pages.delete(this);
  }
}

class WebDriverEngine {
  static async launch(name, work) {
    const display = await startXvfb();
    const env = { ...process.env, DISPLAY: display, HOME: work, XDG_RUNTIME_DIR: work, XDG_CACHE_HOME: path.join(work, 'cache'),
                  XDG_DATA_HOME: path.join(work, 'data') };
    const engine = new WebDriverEngine(env);
    await engine.startDriver();
    return engine;
  }

  constructor(env) {
    this.name = 'webkit';
    this.env = env;
    this.url = null;
    this.process = null;
    this.session = null;
    this.pages = new Set();
  }

  async startDriver() {
    const port = await freePort();
    this.url = 'http://127.0.0.1:' + port;
    this.process = start(BINARIES.webkit, ['--port=' + port], { env: this.env });
    await waitUntil(async () => {
      try {
        const status = await this.request('GET', '/status');
        return status && status.ready !== false;
      } catch (e) {
        return false;
      }
    }, 'WebKitWebDriver', 20);
  }

  // The driver and the MiniBrowser it started share its process group.
  async restart() {
    try {
      process.kill(-this.process.pid, 'SIGKILL');
    } catch (e) { /* already gone */ }
    this.session = null;
    await this.startDriver();
  }

  async closePages() {
    for (const page of [...this.pages]) await page.close().catch(() => {});
  }

  async request(method, what, body) {
    // Bounded, so a driver that stops answering fails the step instead of hanging the run.
    const response = await fetch(this.url + what, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(WEBDRIVER_REQUEST_SECONDS * 1000),
    });
    const json = await response.json().catch(() => ({}));
    if (!response.ok) {
      const v = json.value || {};
      throw new Error('WebDriver ' + method + ' ' + what + ': ' + (v.error || response.status) + ' ' + (v.message || ''));
    }
    return json.value;
  }

  // One page at a time (the driver runs one session): a MiniBrowser window of its own.
  async newPage(options = {}) {
    if (this.session) throw new Error('WebKit\'s driver runs one page at a time: close the last one first');
    const created = await this.request('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] },
    } } });
    this.session = created.sessionId;
    const page = new WebDriverPage(this, this.session);
    this.pages.add(page);
    if (options.width && options.height) {
      await page.command('POST', '/url', { url: 'about:blank' });
      await page.resize(options.width, options.height);
    }
    return page;
  }

  async close() {
    if (this.session) await this.request('DELETE', '/session/' + this.session).catch(() => {});
    this.session = null;
    if (this.process) this.process.kill();
  }
}

// --- the runner ----------------------------------------------------------------------------------

class Checks {
  constructor(prefix) {
    this.prefix = prefix;
    this.failures = 0;
  }

  check(cond, what) {
    console.log((cond ? 'ok    ' : 'FAIL  ') + this.prefix + what);
    if (!cond) this.failures++;
    return cond;
  }
}

async function launch(name, work) {
  return name === 'webkit' ? WebDriverEngine.launch(name, work) : PuppeteerEngine.launch(name, work);
}

// Runs `test` in the engine `name` against the page in `webDir`, with `shotDir` for its
// screenshots; exits as the header says. `label` names the test in its lines; after
// `deadlineSeconds` (keep it under ctest's TIMEOUT) the run fails and ends what it started.
function run({ name, webDir, shotDir, label = 'browser test', deadlineSeconds = 400 }, test) {
  webDir = path.resolve(webDir);
  const what = label + ' in ' + name;
  const why = missing(name, webDir);
  if (why) {
    console.log('SKIPPED: ' + what + ': ' + why);
    process.exit(77);
  }
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ruvanta-' + name + '-'));
  const checks = new Checks('[' + name + '] ');
  const started = Date.now();
  let engine = null;
  let server = null;
  // Ended here rather than by ctest's timeout, whose kill would leave the engine running.
  const watchdog = setTimeout(() => {
    checks.check(false, 'still running after ' + deadlineSeconds + ' s: ended');
    endAll();
    fs.rmSync(work, { recursive: true, force: true });
    process.exit(1);
  }, deadlineSeconds * 1000);
  watchdog.unref();
  (async () => {
    server = await serve(webDir);
    engine = await launch(name, work);
    await test({ engine, base: server.base, checks, webDir, shotDir: path.resolve(shotDir) });
  })().catch((e) => {
    checks.check(false, e.stack || String(e));
  }).then(async () => {
    if (engine) await Promise.race([engine.close().catch(() => {}), sleep(10000)]);
    if (server) server.close();
    endAll();
    fs.rmSync(work, { recursive: true, force: true });
    const took = ((Date.now() - started) / 1000).toFixed(0) + ' s';
    console.log(what + ': ' + (checks.failures ? checks.failures + ' failed' : 'all passed') + ' (' + took + ')');
    process.exit(checks.failures ? 1 : 0);
  });
}

// A test of named cases ([name, async (env) => ...] pairs) for run(): each in turn, a case that
// throws fails alone, the pages it left open are closed, and how long it took is printed.
// ONLY=NAME in the environment runs that case alone.
async function runCases(env, cases) {
  for (const [caseName, test] of cases.filter(([n]) => !process.env.ONLY || n === process.env.ONLY)) {
    const started = Date.now();
    try {
      await test(env);
    } catch (e) {
      env.checks.check(false, caseName + ': ' + (e.stack || e.message));
    } finally {
      await env.engine.closePages();
    }
    console.log('      ' + caseName + ': ' + ((Date.now() - started) / 1000).toFixed(0) + ' s');
  }
}

module.exports = { run, runCases, launch, missing, serve, isTrace, sleep, LineLog };
