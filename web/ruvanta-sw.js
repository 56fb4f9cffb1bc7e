// Keeps one build of the game for the next visit and for playing offline. web/publish.py stamps
// BUILD and the build's files: FIRST, what the page needs before "Tap to start", and LATER, the
// packs it fetches after, in that order. Every build has a cache of its own holding only its own
// files, so two builds never mix; the files of a build are named after their contents.
//
// The first build a browser meets stores FIRST (the page has just fetched it: each file is only
// revalidated) and takes over at once; LATER is stored as the page fetches it. A later build is a
// new worker: it downloads all its files from the network (revalidated, never taken unchecked
// from the HTTP cache), stays waiting until every one is stored, and becomes the page's build
// when the page says so (its "new version" offer on the main menu, or the next start).
'use strict';
const BUILD = @BUILD@;
const FIRST = @FIRST@;
const LATER = @LATER@;
const CACHE = 'ruvanta-' + BUILD;
const FILES = new Set(FIRST.concat(LATER));
const scope = new URL(self.registration.scope).pathname;

// A request's file name in this build ("index.html" for the page, whatever its options), or null.
function fileOf(request) {
  const url = new URL(request.url);
  if (url.origin !== location.origin || !url.pathname.startsWith(scope)) return null;
  const name = url.pathname.slice(scope.length);
  if (name === '' || name === 'index.html') return 'index.html';
  return FILES.has(name) ? name : null;
}

async function store(cache, name) {
  const response = await fetch(new Request(name === 'index.html' ? './' : name, { cache: 'no-cache' }));
  if (!response.ok) throw new Error('HTTP ' + response.status + ' for ' + name);
  await cache.put(name, response);
}

self.addEventListener('install', (e) => {
  e.waitUntil((async () => {
    // With no build of ours running, this one is the first: the page relies on it at once.
    const first = !self.registration.active;
    const cache = await caches.open(CACHE);
    const names = ['index.html'].concat(first ? FIRST : FIRST.concat(LATER)).filter((n, i, all) => n !== './' && all.indexOf(n) === i);
    // A few at a time, in the order given: the page's next needs first.
    for (let i = 0; i < names.length; i += 4) await Promise.all(names.slice(i, i + 4).map((n) => store(cache, n)));
    if (first) await self.skipWaiting();
  })());
});

self.addEventListener('activate', (e) => {
  e.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith('ruvanta-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener('message', (e) => {
  if (e.data && e.data.type === 'activate') self.skipWaiting();
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const name = fileOf(e.request);
  if (!name) return;
  e.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(name);
    if (hit) return hit;
    // Not stored yet (a pack of the first visit): from the network, and kept as it arrives.
    const response = await fetch(e.request);
    if (response.ok && name !== 'index.html') e.waitUntil(cache.put(name, response.clone()));
    return response;
  })());
});
