// Keeps the page's files for visits without the network. A build names its cache after a hash of
// its files (scripts/web writes it in below), so a new build's worker fetches the new files
// whole and then drops the old cache; until it takes over, the old one keeps serving the old
// build, never a mix of the two.
const version = '@VERSION@';
const files = @FILES@;
const cacheName = `timberhold-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(
      names.filter((name) => name.startsWith('timberhold-') && name !== cacheName).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own files come from the cache (the address's query is the game's settings, not
// another file); anything else, and a file the cache lacks, from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, {ignoreSearch: true}))
    .then((cached) => cached || fetch(event.request)));
});
