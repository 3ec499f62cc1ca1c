// Keeps the page's files so that, after one visit, the scorer opens and scores with the network
// gone. Each request is answered from the kept copy at once when there is one, and the copy is
// brought up to date from the network behind it; nothing but the page's own files is kept.
'use strict';

const Kept = 'zalk-page-@BUILD_ID@';
const Files = ['./', 'index.html', 'manifest.webmanifest', 'icons/ziredevev-48.png',
               'icons/ziredevev-128.png', 'icons/ziredevev-256.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Kept).then((cache) => cache.addAll(Files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== Kept).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith(caches.open(Kept).then(async (cache) => {
    const kept = await cache.match(event.request, { ignoreSearch: true });
    const fresh = fetch(event.request).then((response) => {
      if (response.ok) cache.put(event.request, response.clone());
      return response;
    });
    if (kept) {
      event.waitUntil(fresh.catch(() => undefined));
      return kept;
    }
    return fresh;
  }));
});
