// The page around the game: options from the URL, the save folder on IndexedDB, the loading bar,
// the "tap to start" cover (browsers only let sound start from a tap), the life cycle, and the
// service worker that keeps every file for the next visit.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  // ?args=--seed,525,--autoplay,--boards,2 : the desktop's command line, comma-separated.
  const args = (params.get('args') || '').split(',').filter((a) => a.length > 0);
  const scriptAt = args.indexOf('--script');
  const scriptUrl = scriptAt >= 0 && scriptAt + 1 < args.length ? args[scriptAt + 1] : null;
  const message = document.getElementById('message');
  const fill = document.getElementById('fill');
  const progress = document.getElementById('progress');
  const cover = document.getElementById('cover');
  let started = false;
  let failed = false;
  const mb = (n) => (n / 1048576).toFixed(1) + ' MB';

  // Every line the game and the page print (the trace among them), also kept in an array for
  // the browser tests: not every engine's driver can read the console. Long runs drop the oldest
  // half now and then; `dropped` counts them.
  const log = window.ruvantaLog = { id: Math.random().toString(36).slice(2), dropped: 0, lines: [], errors: [] };
  function keep(line) {
    log.lines.push(line);
    if (log.lines.length > 20000) {
      log.lines.splice(0, 10000);
      log.dropped += 10000;
    }
  }
  const say = (line) => { console.log(line); keep(line); };
  window.addEventListener('error', (e) => log.errors.push(String(e.message || e.error)));
  window.addEventListener('unhandledrejection', (e) => log.errors.push('unhandled rejection: ' + e.reason));

  function fail(text) {
    failed = true;
    message.textContent = text;
    console.error('ruvanta: ' + text);
    keep('ruvanta: ' + text);
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: say,
    printErr: (line) => { console.warn(line); keep(line); },
    // The packer's loader reports "Downloading data... (LOADED/TOTAL)".
    setStatus: (text) => {
      const m = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (!m) return;
      const loaded = Number(m[1]), total = Number(m[2]);
      const percent = total > 0 ? Math.floor((100 * loaded) / total) : 0;
      fill.style.width = percent + '%';
      progress.textContent = mb(loaded) + ' / ' + mb(total) + ' (' + percent + '%)';
    },
    preRun: [() => {
      // The save folder lives in IndexedDB; it is read back before the game starts.
      FS.mkdir('/persist');
      FS.mount(IDBFS, {}, '/persist');
      Module.addRunDependency('persist');
      FS.syncfs(true, (err) => {
        if (err) console.error('ruvanta: cannot read the saved files from IndexedDB: ' + err);
        Module.removeRunDependency('persist');
      });
      if (scriptUrl) {
        // --script names a file beside the page: fetched and handed to the game as a local file.
        Module.addRunDependency('script');
        fetch(new URL(scriptUrl, location.href)).then((r) => {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.text();
        }).then((text) => {
          FS.writeFile('/script.txt', text);
          args[scriptAt + 1] = '/script.txt';
        }).catch((e) => fail('cannot fetch the script ' + scriptUrl + ': ' + e.message))
          .finally(() => Module.removeRunDependency('script'));
      }
    }],
    onRuntimeInitialized: () => {
      if (failed) return;
      fill.style.width = '100%';
      message.textContent = 'Tap to start';
      progress.textContent = '';
      cover.dataset.ready = '1';
      say('ruvanta: ready');
      // Only now: the worker stores every file, and once they are all here its requests are
      // answered from the browser's cache instead of downloading the game a second time.
      if ('serviceWorker' in navigator && location.protocol !== 'file:') {
        navigator.serviceWorker.register('ruvanta-sw.js').catch((e) => console.warn('ruvanta: no offline cache: ' + e));
      }
    },
    onSaveFlushed: (path) => say('ruvanta: flushed ' + path),
  };

  let running = false;
  function start() {
    if (started || failed || !cover.dataset.ready) return;
    started = true;
    // Inside the tap, so that the game's sound may play.
    RuvantaDevice.startAudio(Module, say);
    cover.style.display = 'none';
    document.body.classList.add('started');
    RuvantaDevice.whenUpright(() => {
      running = true;
      Module.callMain(args);
    });
  }
  // A touch that ends here must not turn into the browser's emulated mouse click, which would
  // land on the canvas once the cover is gone.
  cover.addEventListener('touchend', (e) => { e.preventDefault(); start(); });
  cover.addEventListener('click', start);
  window.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') start(); });

  // While a tab is hidden no frame runs: the game saves from these handlers, at once. A phone
  // held sideways gets the "turn your phone" cover over the game, paused as in the background.
  const sideways = RuvantaDevice.sideways;
  function lifecycle() {
    if (!running) return;
    if (document.visibilityState === 'hidden' || sideways.matches) Module._rv_page_hidden();
    else Module._rv_page_visible();
  }
  document.addEventListener('visibilitychange', lifecycle);
  sideways.addEventListener('change', lifecycle);
  window.addEventListener('pagehide', () => { if (running) Module._rv_page_hidden(); });
  window.addEventListener('pageshow', (e) => { if (running && e.persisted) Module._rv_page_visible(); });

  // No pull-to-refresh, pinch or double-tap zoom on the page itself.
  for (const type of ['touchmove', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }

})();
