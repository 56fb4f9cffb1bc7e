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
  // Where the game keeps its save: this folder is mounted on IndexedDB before the game starts,
  // and the game reads its name from Module.saveFolder, so it is written here only.
  const saveFolder = '/persist';

  function fail(text) {
    failed = true;
    message.textContent = text;
    console.error('ruvanta: ' + text);
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    saveFolder,
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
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
      FS.mkdir(saveFolder);
      FS.mount(IDBFS, {}, saveFolder);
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
      console.log('ruvanta: ready');
      // Only now: the worker stores every file, and once they are all here its requests are
      // answered from the browser's cache instead of downloading the game a second time.
      if ('serviceWorker' in navigator && location.protocol !== 'file:') {
        navigator.serviceWorker.register('ruvanta-sw.js').catch((e) => console.warn('ruvanta: no offline cache: ' + e));
      }
    },
    onSaveFlushed: (path) => console.log('ruvanta: flushed ' + path),
  };

  function start() {
    if (started || failed || !cover.dataset.ready) return;
    started = true;
    cover.style.display = 'none';
    document.body.classList.add('started');
    // Inside the tap, so the audio context the game opens may play.
    Module.callMain(args);
  }
  // A touch that ends here must not turn into the browser's emulated mouse click, which would
  // land on the canvas once the cover is gone.
  cover.addEventListener('touchend', (e) => { e.preventDefault(); start(); });
  cover.addEventListener('click', start);
  window.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') start(); });

  // While a tab is hidden no frame runs: the game saves from these handlers, at once. A phone
  // held sideways gets the "turn your phone" cover over the game, paused as in the background.
  const sideways = window.matchMedia('(orientation: landscape) and (max-height: 500px) and (pointer: coarse)');
  function lifecycle() {
    if (!started) return;
    if (document.visibilityState === 'hidden' || sideways.matches) Module._rv_page_hidden();
    else Module._rv_page_visible();
  }
  document.addEventListener('visibilitychange', lifecycle);
  sideways.addEventListener('change', lifecycle);
  window.addEventListener('pagehide', () => { if (started) Module._rv_page_hidden(); });
  window.addEventListener('pageshow', (e) => { if (started && e.persisted) Module._rv_page_visible(); });

  // No pull-to-refresh, pinch or double-tap zoom on the page itself.
  for (const type of ['touchmove', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }

})();
