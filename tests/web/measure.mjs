// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// How light and how quick a first visit is: the bytes that cross the wire
// both ways (headers, every file and the service worker's own fetches
// included), and the time from navigation to the main menu on a slow phone
// (150 ms, 1.6 Mbit/s, a CPU four times slower), in headless Chromium.
// The site as web/serve.py serves it, or as another server does at its
// address. Prints the figures beside the goals; judges nothing.
//   node tests/web/measure.mjs build/web/site
//   node tests/web/measure.mjs --url http://example.org/tolvi/
import { firstVisit, openBrowser, serve } from './page.mjs';

const [what, address] = process.argv.slice(2);
const runs = 5;
const server = what === '--url' ? { address: new URL(address).href, stop() {} } : await serve(what);
if (!server.address.startsWith('http://')) {
  console.error('measure.mjs: the address must be http:// (the bytes are counted by a proxy in front of it)');
  process.exit(2);
}
const chromium = await openBrowser();
const slowPhone = { latency: 150, download: 1.6e6 / 8, upload: 0.75e6 / 8, cpuSlowdown: 4 };
const visits = [];
for (let run = 0; run < runs; ++run) visits.push(await firstVisit(chromium.browser, server.address, slowPhone));
await chromium.close();
server.stop();

const byFile = visits[0].files;
for (const [name, bytes] of Object.entries(byFile).sort()) {
  console.log(`  ${name.padEnd(22)} ${String(bytes).padStart(7)} bytes`);
}
const times = visits.map((visit) => visit.menuMs).sort((a, b) => a - b);
const { bytes, received, sent } = visits[0];
console.log(`a first visit at ${server.address} transfers ${(bytes / 1000).toFixed(1)} KB ` +
  `(${(received / 1000).toFixed(1)} KB from the server, ${(sent / 1000).toFixed(1)} KB of requests; ` +
  'goal: at most 160 KB)');
console.log(`main menu shown ${(times[Math.floor(runs / 2)] / 1000).toFixed(2)} s after navigation on a slow phone ` +
  `(median of ${runs}; fastest ${(times[0] / 1000).toFixed(2)} s; goal: within 2.0 s)`);
