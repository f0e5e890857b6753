// Keeps every file of this build of the page, so that after one visit it
// loads and calculates with the network off. A new build has a new version:
// its files replace the old ones once it is installed.
const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = `grifograf-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('grifograf-') && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  // The page's address carries the work after "#" (and perhaps "?"): one
  // cached page serves every address.
  const lookup = request.mode === 'navigate' ? caches.match('./', { ignoreSearch: true })
    : caches.match(request, { ignoreSearch: true });
  event.respondWith(lookup.then((cached) => cached ?? fetch(request)));
});
