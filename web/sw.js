// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Keeps the page's files, so that a second visit and every new run work
// without the network. Each answer comes from the cache when it has one
// and is fetched anew behind it, so a new release arrives at the next visit.
'use strict';

const cacheName = 'tolvi';
const files = ['./', 'index.html', 'page.css', 'page.js', 'tolvi.js', 'tolvi.wasm', 'xterm.js', 'xterm.css',
  'tolvi.svg', 'tolvi-192.png', 'tolvi-512.png', 'manifest.webmanifest'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName).then(async (cache) => {
    const kept = await cache.match(event.request, { ignoreSearch: true });
    const fresh = fetch(event.request)
      .then((response) => {
        if (response.ok) cache.put(event.request, response.clone());
        return response;
      });
    if (kept) {
      fresh.catch(() => {});
      return kept;
    }
    return fresh;
  }));
});
