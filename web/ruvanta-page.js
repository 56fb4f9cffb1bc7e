// The page around the game: options from the URL, the save folder on IndexedDB, the loading bar,
// the "tap to start" cover (browsers only let sound start from a tap), the life cycle, and the
// offer of a new version on the main menu. What is fetched when is ruvanta-loader.js's.
'use strict';
(function () {
  const loader = window.RuvantaLoader;
  const params = new URLSearchParams(location.search);
  // ?args=--seed,525,--autoplay,--boards,2 : the desktop's command line, comma-separated.
  const args = (params.get('args') || '').split(',').filter((a) => a.length > 0);
  const scriptAt = args.indexOf('--script');
  const scriptUrl = scriptAt >= 0 && scriptAt + 1 < args.length ? args[scriptAt + 1] : null;
  const message = document.getElementById('message');
  const fill = document.getElementById('fill');
  const progress = document.getElementById('progress');
  const cover = document.getElementById('cover');
  const update = document.getElementById('update');
  const screen = loader.firstScreen(args);
  let started = false;
  let failed = false;
  let scene = '';
  const mb = (n) => (n / 1e6).toFixed(1) + ' MB';

  function fail(text) {
    failed = true;
    message.textContent = text;
    console.error('ruvanta: ' + text);
  }

  loader.onProgress = (loaded, total) => {
    const percent = total > 0 ? Math.floor((100 * loaded) / total) : 0;
    fill.style.width = percent + '%';
    progress.textContent = mb(loaded) + ' / ' + mb(total) + ' (' + percent + '%)';
  };
  loader.onFail = (e) => { if (!started) fail('cannot load the game: ' + e.message); };
  const firstFiles = loader.start(screen);
  firstFiles.catch((e) => fail('cannot load the game: ' + e.message));

  Object.assign(window.Module, {
    canvas: document.getElementById('canvas'),
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    preRun: [() => {
      // The save folder lives in IndexedDB; it is read back before the game starts.
      FS.mkdir('/persist');
      FS.mount(IDBFS, {}, '/persist');
      Module.addRunDependency('persist');
      FS.syncfs(true, (err) => {
        if (err) console.error('ruvanta: cannot read the saved files from IndexedDB: ' + err);
        Module.removeRunDependency('persist');
      });
      // The first screen's files go in before the game may start.
      loader.fileSystemReady();
      Module.addRunDependency('first-files');
      firstFiles.then(() => Module.removeRunDependency('first-files'), () => {});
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
      decodeAhead(loader.firstImages(screen));
      loader.continueInBackground();
    },
    onSaveFlushed: (path) => console.log('ruvanta: flushed ' + path),
    // The game's running screen, by the trace's name for it.
    onScene: (name) => {
      scene = name;
      offerUpdate();
    },
  });

  // The first screens' images, decoded while the cover waits: one a task, so a tap is never kept
  // waiting for more than one; whatever the tap comes before decodes behind the logo.
  function decodeAhead(names) {
    const next = () => {
      if (started || !names.length) return;
      Module.ccall('rv_decode_ahead', null, ['string'], [names.shift()]);
      setTimeout(next, 0);
    };
    setTimeout(next, 0);
  }

  // A newer build the service worker has stored: offered while the main menu shows.
  function offerUpdate() {
    document.body.classList.toggle('update-ready', loader.hasUpdate() && scene === 'MainMenu');
  }
  loader.onUpdate = offerUpdate;
  update.addEventListener('click', () => loader.activateUpdate());
  update.addEventListener('touchend', (e) => { e.preventDefault(); loader.activateUpdate(); });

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
