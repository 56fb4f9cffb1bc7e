// Keeps the game's files for the next visit and for playing offline: every file is answered from
// the cache at once when it is there, and fetched again in the background so a new build arrives
// on the visit after.
'use strict';
const CACHE = 'ruvanta-v1';
const FILES = ['./', 'index.html', 'ruvanta-page.js', 'ruvanta-data.js', 'ruvanta.js', 'ruvanta.wasm',
               'ruvanta.data', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener('activate', (e) => e.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  // The query only carries the game's options: the files are the same.
  const key = new Request(url.origin + url.pathname);
  e.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(key);
    const fresh = fetch(e.request).then((r) => {
      if (r.ok) cache.put(key, r.clone());
      return r;
    });
    if (cached) {
      e.waitUntil(fresh.catch(() => undefined));
      return cached;
    }
    return fresh;
  }));
});
