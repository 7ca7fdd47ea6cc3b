// The service worker: Botyard offline. BUILD and FILES come before this from platform/web/package.py: the hash
// of this build and every file of it (the page as "./", the manifest, the hashed program, content and icons).
//
// A build is kept whole, in a cache of its own named after its hash: a new worker is installed only once
// every file of its build is in its cache (if one fails, its cache is dropped and the old worker stays),
// and then takes over; on taking over it drops the caches of other builds. The page is answered from
// the cache of the build that controls it and names only that build's files, so a page never runs the
// program of one build with the content of another. Anything else (an old build's file, a file of no build)
// goes to the network as it would without a worker.
'use strict';
const CACHE = 'botyard-' + BUILD;
const PAGE = new URL('./', self.registration.scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    // From the server, not from the browser's HTTP cache: the page of a new build may be stale there.
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    // A build that could not be kept whole leaves nothing behind (its next try starts afresh).
    .catch((e) => caches.delete(CACHE).then(() => { throw e; }))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('botyard-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== location.origin) return;
  // The page under any query (?seed=3, ?utm_source=...) and as index.html is the one page.
  const page = request.mode === 'navigate' || url.href.split('?')[0] === PAGE + 'index.html';
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? PAGE : request, { ignoreSearch: page }).then((hit) => hit || fetch(request))));
});
