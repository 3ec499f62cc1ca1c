// Served in place of sw.js (copy this file over it), withdraws the page from every browser that
// kept it for offline use: at the next visit it empties the kept copies, unregisters itself and
// has every open tab load its address again, from the server alone, as if the page had never
// been kept. Put the page itself away (or replace it) on the server as well.
'use strict';

self.addEventListener('install', () => self.skipWaiting());

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) await caches.delete(name);
    await self.registration.unregister();
    for (const tab of await self.clients.matchAll({ type: 'window' })) tab.navigate(tab.url);
  })());
});
