// Keeps the game's files for the next visit and for playing offline. The build stamps CACHE with
// a hash of the files, so a new build is a new worker that stores the new files and drops the old
// ones; until then every file is answered from the cache with no network at all.
'use strict';
const CACHE = 'ruvanta-@BUILD@';
const FILES = ['./', 'index.html', 'ruvanta-log.js', 'ruvanta-device.js', 'ruvanta-page.js', 'ruvanta-data.js', 'ruvanta.js',
               'ruvanta.wasm', 'ruvanta.data', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png', 'letterbox.png',
               'licences.html', 'ruvanta-notice.js', 'ruvanta-args.js', 'ruvanta-tabs.js', 'ruvanta-storage.js'];

self.addEventListener('install', (e) => {
  // The page registers this worker only once the game has loaded: "force-cache" takes the files
  // from the browser's cache instead of downloading the game a second time.
  const requests = FILES.map((f) => new Request(f, { cache: 'force-cache' }));
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('ruvanta-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  // The query only carries the game's options: the files are the same.
  e.respondWith(caches.match(url.origin + url.pathname, { cacheName: CACHE })
    .then((cached) => cached || fetch(e.request)));
});
