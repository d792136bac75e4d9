// Quillbop's service worker: the whole build (page, script, wasm, data, manifest, icons) is
// cached on install under this build's version and served from that cache first, so the game
// starts without a network. A new build is a new version: it is fetched whole into a cache of
// its own while the old one keeps serving, becomes active when the running page says the game
// has started (so a page never loads from two builds), and the old caches are deleted then.
// The saves live in IndexedDB, which this worker never touches.
'use strict';
const VERSION = '@QB_BUILD_VERSION@';
const CACHE = 'quillbop-' + VERSION;
const FILES = [
@QB_CACHED_LIST@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    // Past the HTTP cache: the files must be this build's.
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('quillbop-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
  if (event.data === 'version' && event.source) event.source.postMessage({ version: VERSION });
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    // The page's options (?seed=…) do not make another file.
    cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
