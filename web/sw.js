// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Keeps the page's files, so that a second visit and every new run work
// without the network. Each answer comes from the cache when it has one
// and is fetched anew behind it, so a new release arrives at the next visit.
// Fetched anew means asked of the host: past the browser's HTTP cache,
// which would take a file a plain static host sends with no Cache-Control
// as fresh for hours.
'use strict';

const cacheName = 'tolvi';
// What a visit needs. The icons are the browser's to fetch when the page
// is installed as an app, which is done online: kept, they would add 20 KB
// to every first visit.
const files = ['./', 'index.html', 'page.css', 'page.js', 'tolvi.js', 'tolvi.wasm', 'xterm.js', 'xterm.css',
  'tolvi.svg', 'manifest.webmanifest'];

// The first worker keeps what the page has just loaded, from the browser's
// cache, without asking the host again; a new worker asks for each.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.has(cacheName).then((again) => {
    const asked = files.map((file) => new Request(file, { cache: again ? 'no-cache' : 'force-cache' }));
    return caches.open(cacheName).then((cache) => cache.addAll(asked));
  }).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName).then(async (cache) => {
    const kept = await cache.match(event.request, { ignoreSearch: true });
    const fresh = fetch(event.request, { cache: 'no-cache' })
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
