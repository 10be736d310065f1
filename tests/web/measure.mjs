// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// How light and how quick the page is: the bytes of every file it loads,
// compressed with gzip, and the time from navigation to the main menu on
// the screen, in headless Chromium. Prints the figures; judges nothing.
//   node tests/web/measure.mjs build/web/site
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { openBrowser, serve } from './page.mjs';

const site = process.argv[2];
const runs = 7;
const server = await serve(site);
const chromium = await openBrowser();
const loaded = new Set();
const times = [];
for (let run = 0; run < runs; ++run) {
  const page = await chromium.browser.newPage();
  // Every run loads the page anew, as a first visit does.
  await page.setCacheEnabled(false);
  page.on('response', (response) => {
    if (response.ok()) loaded.add(new URL(response.url()).pathname);
  });
  await page.goto(server.address, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(
    () => Array.from(document.querySelectorAll('.xterm-rows > div')).some((row) => row.textContent.includes('3.Lopettaa')),
    { polling: 'raf', timeout: 10000 },
  );
  times.push(await page.evaluate(() => performance.now()));
  await page.close();
}
await chromium.close();
server.stop();

let compressed = 0;
for (const name of [...loaded].sort()) {
  const file = path.join(site, name.endsWith('/') ? name + 'index.html' : name);
  const size = gzipSync(readFileSync(file), { level: 9 }).length;
  compressed += size;
  console.log(`  ${name.padEnd(14)} ${String(size).padStart(7)} bytes gzip-compressed`);
}
times.sort((a, b) => a - b);
console.log(`the whole page: ${(compressed / 1024).toFixed(1)} KB gzip-compressed`);
console.log(`main menu shown ${times[Math.floor(runs / 2)].toFixed(0)} ms after navigation (median of ${runs}; fastest ${times[0].toFixed(0)} ms)`);
