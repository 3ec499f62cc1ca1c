// Keeps the page's files so that, after one visit, the scorer opens and scores with the network
// gone, and never keeps a user on an old build: the page's own files are always asked of the
// server first, past the browser's HTTP cache (a server that sends no Cache-Control would
// otherwise have the browser answer from it for days), and the kept copy answers only when the
// network does not. A server that withdraws the page (404) withdraws it here too.
'use strict';

const Build = '@BUILD_ID@';
const Kept = 'zalk-page-' + Build;
const Files = ['./', 'index.html', 'manifest.webmanifest', 'icons/ziredevev-48.png',
               'icons/ziredevev-128.png', 'icons/ziredevev-256.png'];

// One copy of each file, whatever query the address carried (a bookmark's "?from=...").
function keyOf(url) {
  const key = new URL(url);
  key.search = '';
  key.hash = '';
  return key.href;
}

const fromServer = (url) => fetch(url, { cache: 'no-store' });
const isPageFile = (url) => Files.some((file) => keyOf(new URL(file, self.registration.scope)) === keyOf(url));

async function keepAll() {
  const cache = await caches.open(Kept);
  await Promise.all(Files.map(async (file) => {
    const url = new URL(file, self.registration.scope).href;
    const response = await fromServer(url);
    if (!response.ok) throw new Error(file + ': ' + response.status);
    await cache.put(keyOf(url), response);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepAll().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== Kept).map((name) => caches.delete(name))))
    .then(() => self.clients.claim())
    .then(() => self.clients.matchAll({ type: 'window' }))
    .then((tabs) => tabs.forEach((tab) => tab.postMessage({ zalkBuild: Build }))));
});

// Open tabs ask which build answers them now.
self.addEventListener('message', (event) => {
  if (event.data === 'zalkBuild') event.source?.postMessage({ zalkBuild: Build });
});

async function answer(request) {
  const cache = await caches.open(Kept);
  let response;
  try {
    response = await fromServer(request.url);
  } catch (offline) {
    const kept = await cache.match(keyOf(request.url));
    if (kept) return kept;
    throw offline;
  }
  if (response.ok && isPageFile(request.url)) await cache.put(keyOf(request.url), response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== location.origin) return;
  event.respondWith(answer(event.request));
});
