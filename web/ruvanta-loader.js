// Fetches the game in the order a player needs it. The build's description (index.html, written
// by web/publish.py) names the wasm and the asset packs: before "Tap to start", the wasm and the
// packs of the first screen; after it, in the background, every other pack in the order a player
// meets the screens, a screen that is asked for early first. Each pack's files are written into
// the game's file system the moment the pack is whole, and the game asks through
// Module.assetArrivals which screens are in (engine/platform/web/PageArrivals.cpp).
//
// Progress counts the bytes of the files as they are stored (what the build description says),
// the same in every browser whatever the transfer's encoding.
//
// The service worker keeps the build (web/ruvanta-sw.js); a newer build it has stored is taken
// at the next start, or on the main menu when the player taps the offer.
'use strict';
(function () {
  const ruvanta = (window.Ruvanta = window.Ruvanta || {});
  const build = JSON.parse(document.getElementById('ruvanta-build').textContent);
  const packs = new Map(build.packs.map((p) => [p.name, { ...p, received: 0, bytes: null, written: false }]));
  const comingFiles = new Map();  // asset path -> its pack, until the pack is written
  for (const p of packs.values()) for (const [path] of p.files) comingFiles.set(path, p.name);
  const loader = { build, onProgress: null, onFail: null };
  let fsReady = false;
  let queue = [];
  let wasmReceived = 0;
  let updateWaiting = null;  // the registration whose waiting worker holds a newer build
  let activating = false;

  const needsOf = (screen) => (build.screens[screen] ? build.screens[screen].packs : ['start']);
  const packIn = (name) => !packs.has(name) || packs.get(name).written;

  // The first screen: --scene's, else the main menu.
  loader.firstScreen = function (args) {
    const at = args.indexOf('--scene');
    const name = at >= 0 ? args[at + 1] : '';
    return build.screens[name] ? name : 'menu';
  };

  // The images the logo page and the first screen draw, for the game to decode while the cover
  // waits: by their full paths in the game's file system, which hold before the game has set
  // where its assets are.
  const pathOf = new Map();
  for (const p of packs.values()) for (const [path] of p.files) if (path.startsWith('SD/')) pathOf.set(path.slice(3), '/assets/' + path);
  loader.firstImages = function (screen) {
    return build.screens.logo.images.concat(build.screens[screen].images).map((n) => pathOf.get(n)).filter(Boolean);
  };

  // Bytes as stored: `size` of them, from `url`, each chunk reported.
  async function download(url, size, onBytes) {
    const response = await fetch(url);
    if (!response.ok) throw new Error('HTTP ' + response.status + ' for ' + url);
    const out = new Uint8Array(size);
    let at = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (at + value.length > size) throw new Error(url + ' is longer than this build says');
      out.set(value, at);
      at += value.length;
      onBytes(at);
    }
    if (at !== size) throw new Error(url + ' ended after ' + at + ' of ' + size + ' bytes');
    return out;
  }

  function report() {
    if (!loader.onProgress) return;
    let loaded = wasmReceived, total = build.wasmSize;
    for (const name of needsOf(loader.screen)) {
      const p = packs.get(name);
      loaded += p.written ? p.size : p.received;
      total += p.size;
    }
    loader.onProgress(loaded, total);
  }

  function write(p) {
    if (p.written || !p.bytes || !fsReady) return;
    for (const [path, offset, size] of p.files) {
      const file = '/assets/' + path;
      FS.mkdirTree(file.slice(0, file.lastIndexOf('/')));
      FS.writeFile(file, p.bytes.subarray(offset, offset + size), { canOwn: true });
      comingFiles.delete(path);
    }
    p.written = true;
    console.log('ruvanta: pack ' + p.name + ' in');
    if ([...packs.values()].every((q) => q.written)) console.log('ruvanta: every asset is in');
  }

  // One download per pack, however many ask for it.
  function fetchPack(name) {
    const p = packs.get(name);
    if (!p.loading) {
      p.loading = (async () => {
        // A dropped connection costs a retry, not the game: three tries, a moment apart.
        for (let attempt = 1; ; attempt++) {
          try {
            p.bytes = await download(p.url, p.size, (n) => { p.received = n; report(); });
            break;
          } catch (e) {
            p.received = 0;
            if (attempt >= 3) { p.loading = null; throw e; }
            console.warn('ruvanta: ' + e.message + '; trying again');
            await new Promise((r) => setTimeout(r, 1000 * attempt));
          }
        }
        write(p);
        report();
      })();
    }
    return p.loading;
  }

  async function background() {
    while (queue.length) {
      const name = queue.shift();
      try {
        await fetchPack(name);
      } catch (e) {
        console.error('ruvanta: cannot fetch the ' + name + ' pack: ' + e.message);
        if (loader.onFail) loader.onFail(e);
        return;
      }
    }
  }

  // The game's questions (engine/platform/web/PageArrivals.cpp).
  window.Module = window.Module || {};
  Module.assetArrivals = {
    ready: (screen) => needsOf(screen).every(packIn),
    progress: (screen) => {
      let loaded = 0, total = 0;
      for (const name of needsOf(screen)) {
        const p = packs.get(name);
        loaded += p.written ? p.size : p.received;
        total += p.size;
      }
      return total > 0 ? loaded / total : 1;
    },
    want: (screen) => {
      const missing = needsOf(screen).filter((n) => !packIn(n));
      queue = missing.concat(queue.filter((n) => !missing.includes(n)));
    },
    arriving: (path) => comingFiles.has(path),
  };
  // Packs for the world to see (measurements): names, sizes, and whether they are in.
  window.ruvantaPacks = packs;

  // The wasm, compiled while it downloads, its bytes counted on the way.
  Module.locateFile = (name) => (name === 'ruvanta.wasm' ? build.wasm : name);
  Module.instantiateWasm = (imports, receive) => {
    (async () => {
      const response = await fetch(build.wasm);
      if (!response.ok) throw new Error('HTTP ' + response.status + ' for ' + build.wasm);
      const counted = response.body.pipeThrough(new TransformStream({
        transform(chunk, out) { wasmReceived += chunk.length; report(); out.enqueue(chunk); },
      }));
      const result = await WebAssembly.instantiateStreaming(
        new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }), imports);
      wasmReceived = build.wasmSize;
      report();
      receive(result.instance, result.module);
    })().catch((e) => { if (loader.onFail) loader.onFail(e); });
    return {};
  };

  // A newer build the worker holds, taken before anything of this one loads. True: reloading.
  async function takeWaitingBuild() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return false;
    const reg = await navigator.serviceWorker.getRegistration().catch(() => null);
    if (!reg || !reg.waiting || !navigator.serviceWorker.controller) return false;
    console.log('ruvanta: taking the new version');
    loader.activateUpdate(reg);
    return true;
  }

  loader.activateUpdate = function (reg) {
    reg = reg || updateWaiting;
    if (!reg || !reg.waiting || activating) return;
    activating = true;
    navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
    reg.waiting.postMessage({ type: 'activate' });
  };
  loader.hasUpdate = () => updateWaiting !== null;
  loader.onUpdate = null;

  function noticeUpdate(reg) {
    if (updateWaiting || !navigator.serviceWorker.controller) return;
    updateWaiting = reg;
    console.log('ruvanta: update ready');
    if (loader.onUpdate) loader.onUpdate();
  }

  // Registered once the first screen's files are here, so the worker's first storing only
  // revalidates what the page holds already; the background waits (a few seconds at most) for it
  // to take over, so every pack after is stored as it arrives.
  async function serviceWorker() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    let reg;
    try {
      reg = await navigator.serviceWorker.register('ruvanta-sw.js');
    } catch (e) {
      console.warn('ruvanta: no offline copy: ' + e.message);
      return;
    }
    if (reg.waiting) noticeUpdate(reg);
    reg.addEventListener('updatefound', () => {
      const w = reg.installing;
      if (w) w.addEventListener('statechange', () => { if (w.state === 'installed') noticeUpdate(reg); });
    });
    if (navigator.serviceWorker.controller) return;
    await new Promise((resolve) => {
      navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true });
      setTimeout(resolve, 5000);
    });
  }

  // Fetches what `screen` (the first) needs; `fsUp` resolves when the game's file system can take
  // files. Resolves when they are written; rejects with what failed.
  loader.start = async function (screen) {
    loader.screen = screen;
    if (await takeWaitingBuild()) return new Promise(() => {});
    const script = document.createElement('script');
    script.src = build.js;
    script.async = true;
    script.onerror = () => { if (loader.onFail) loader.onFail(new Error('cannot load ' + build.js)); };
    document.body.appendChild(script);
    const first = needsOf(screen);
    report();
    await Promise.all(first.map(fetchPack));
  };

  // The game's file system is up: packs that arrived before it are written now.
  loader.fileSystemReady = function () {
    fsReady = true;
    for (const p of packs.values()) write(p);
  };

  // After the first screen's files: the service worker, then the rest in the background.
  loader.continueInBackground = async function () {
    await serviceWorker();
    queue = queue.concat(build.packs.map((p) => p.name).filter((n) => !packIn(n) && !queue.includes(n)));
    await background();
  };

  ruvanta.loader = loader;
})();
