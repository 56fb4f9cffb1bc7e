// The page around the game: the loading bar, the "tap to start" cover (browsers only let sound
// start from a tap), the life cycle, and the offer of a new version on the main menu. What is
// fetched when, and the service worker, are ruvanta-loader.js's; the save folder
// (ruvanta-storage.js), which tab owns it (ruvanta-tabs.js), the options from the URL
// (ruvanta-args.js) and the messages (ruvanta-notice.js) have files of their own.
'use strict';
(function () {
  const ruvanta = window.Ruvanta;
  let args = ruvanta.args.list.slice();
  const message = document.getElementById('message');
  const fill = document.getElementById('fill');
  const progress = document.getElementById('progress');
  const cover = document.getElementById('cover');
  const loader = ruvanta.loader;
  const screen = loader.firstScreen(args);
  let started = false;
  let lastError = '';
  let scene = '';
  const mb = (n) => (n / 1e6).toFixed(1) + ' MB';

  // Owning and reading the save starts at once, beside the download; nothing is written first.
  const opened = ruvanta.storage.open();

  // The first screen's files, counted in the bytes they are stored in.
  loader.onProgress = (loaded, total) => {
    const percent = total > 0 ? Math.floor((100 * loaded) / total) : 0;
    fill.style.width = percent + '%';
    progress.textContent = mb(loaded) + ' / ' + mb(total) + ' (' + percent + '%)';
  };
  loader.onFail = (e) => { if (!started) ruvanta.loadFailed(e); };
  const firstFiles = loader.start(screen);
  firstFiles.catch((e) => ruvanta.loadFailed(e));

  // A frame is drawn over the last one, only where something changed, so the canvas keeps its
  // pixels between frames (no canvas texture copied over it each frame, no framebuffer check).
  const canvas = document.getElementById('canvas');
  const getContext = canvas.getContext.bind(canvas);
  canvas.getContext = (type, attributes) =>
    getContext(type, /webgl/.test(type) ? { ...attributes, preserveDrawingBuffer: true } : attributes);

  Object.assign(window.Module, {
    canvas,
    keepsDrawingBuffer: true,
    // The game saves in the folder the storage fills; it reads the name from here.
    saveFolder: ruvanta.storage.folder,
    print: (line) => console.log(line),
    printErr: (line) => {
      lastError = line;
      console.warn(line);
    },
    onAbort: (what) => {
      if (started) ruvanta.notice.fail('Ruvanta stopped: ' + what, true);
      else ruvanta.loadFailed(what);
    },
    preRun: [() => {
      // The save folder is filled from IndexedDB before the game starts.
      Module.addRunDependency('persist');
      opened.then(() => {
        ruvanta.storage.populate();
        Module.removeRunDependency('persist');
      });
      // The first screen's files go in before the game may start.
      loader.fileSystemReady();
      Module.addRunDependency('first-files');
      firstFiles.then(() => Module.removeRunDependency('first-files'), () => {});
      Module.addRunDependency('args');
      ruvanta.args.prepare((path, bytes) => FS.writeFile(path, bytes)).then((prepared) => {
        args = prepared;
        Module.removeRunDependency('args');
      }, (e) => ruvanta.notice.fail('Ruvanta could not start: ' + e.message));
    }],
    // Each file the game finishes in the save folder goes to IndexedDB at once.
    onFileWritten: (path) => ruvanta.storage.written(path),
    onRuntimeInitialized: () => {
      if (ruvanta.notice.failed) return;
      fill.style.width = '100%';
      message.textContent = 'Tap to start';
      progress.textContent = '';
      cover.dataset.ready = '1';
      console.log('ruvanta: ready');
      decodeAhead(loader.firstImages(screen));
      loader.continueInBackground();
    },
    // The game's running screen, by the trace's name for it.
    onScene: (name) => {
      scene = name;
      offerUpdate();
    },
  });

  // The first screens' images, decoded while the cover waits, a few milliseconds a task, so that
  // no task runs long on a slow phone and a tap is answered at once; whatever the tap comes
  // before decodes behind the logo.
  const kDecodeSliceMs = 4;
  function decodeAhead(names) {
    if (!names.length) return;
    Module.ccall('rv_decode_ahead', null, ['string'], [names.join('\n')]);
    const next = () => {
      if (started) return;
      if (Module.ccall('rv_decode_slice', 'number', ['number'], [kDecodeSliceMs])) setTimeout(next, 0);
    };
    setTimeout(next, 0);
  }

  // A newer build the service worker has stored: offered while the main menu shows. Taking it
  // reloads the page, which saves first (pagehide below).
  const update = document.getElementById('update');
  function offerUpdate() {
    document.body.classList.toggle('update-ready', loader.hasUpdate() && scene === 'MainMenu');
  }
  loader.onUpdate = offerUpdate;
  update.addEventListener('click', () => loader.activateUpdate());
  update.addEventListener('touchend', (e) => { e.preventDefault(); loader.activateUpdate(); });

  function start() {
    if (started || ruvanta.notice.busy || !ruvanta.storage.ready || !cover.dataset.ready) return;
    started = ruvanta.started = true;
    // Inside the tap, so that the game's sound may play (ruvanta-device.js).
    RuvantaDevice.startAudio(Module);
    cover.style.display = 'none';
    document.body.classList.add('started');
    // Held sideways, the phone shows the turn cover first: the game starts upright, laid out for
    // the shape it is played in.
    RuvantaDevice.whenUpright(() => {
      const status = Module.callMain(args);
      // A bad option or script: the game said why in one line and returned.
      if (status) ruvanta.notice.fail('Ruvanta could not start: ' + (lastError || 'exit status ' + status));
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
  // Back in front, the game goes on once IndexedDB has been read again (ruvanta-storage.js).
  const hidden = () => document.visibilityState === 'hidden' || sideways.matches;
  function lifecycle() {
    if (!started || !ruvanta.tabs.owner) return;
    if (hidden()) {
      Module._rv_page_hidden();
      return;
    }
    ruvanta.storage.reread().then((ours) => { if (ours && !hidden()) Module._rv_page_visible(); });
  }
  document.addEventListener('visibilitychange', lifecycle);
  sideways.addEventListener('change', lifecycle);
  // The game's save here is journalled at once, so it outlives the page (ruvanta-storage.js).
  window.addEventListener('pagehide', () => { if (started) Module._rv_page_hidden(); });
  window.addEventListener('pageshow', (e) => { if (e.persisted) lifecycle(); });

  // Another tab is to have the save: this one saves, stops writing and says so; its button
  // takes the save back, read again from IndexedDB.
  async function playElsewhere() {
    if (started) Module._rv_page_hidden();
    await ruvanta.notice.ask('Ruvanta is open in another tab', 'Play here');
    await ruvanta.storage.open(true);
    if (ruvanta.storage.populated) ruvanta.storage.populate();
    if (started && !hidden()) Module._rv_page_visible();
  }
  ruvanta.tabs.onAskedToLeave = async () => {
    if (started) Module._rv_page_hidden();
    await ruvanta.storage.idle();
    ruvanta.storage.stop();
    ruvanta.tabs.release();
    playElsewhere();
  };
  ruvanta.tabs.onLost = () => {
    ruvanta.storage.stop();
    playElsewhere();
  };

  // No pull-to-refresh, pinch or double-tap zoom on the page itself.
  for (const type of ['touchmove', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }

})();
