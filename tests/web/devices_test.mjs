// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The page on other devices and hosts, as players meet it: phones and zoom,
// taps on a keypad, no network, opened from disk or without its module, a
// static host under a sub-path, a screen reader, and the server's manners:
// node tests/web/devices_test.mjs build/web/site
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync, symlinkSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { openBrowser, screen, serve, waitForText } from './page.mjs';

const site = path.resolve(process.argv[2]);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const axePath = createRequire(path.join(root, 'web/package.json')).resolve('axe-core/axe.min.js');
let server;
let chromium;

before(async () => {
  server = await serve(site);
  chromium = await openBrowser();
});

after(async () => {
  await chromium?.close();
  server?.stop();
});

// Quits from the main menu, on the screen: the run ends.
async function quitTheRun(page) {
  await page.keyboard.type('3\r');
  await waitForText(page, 'Jatka painamalla');
  await page.keyboard.press('x');
  await waitForText(page, 'Peli on päättynyt.');
}

async function openPage(viewport, address = server.address) {
  const page = await chromium.browser.newPage();
  await page.setViewport(viewport);
  await page.goto(address);
  return page;
}

// A copy of the site to change, removed after the test.
function copyOfSite(t) {
  const folder = mkdtempSync(path.join(tmpdir(), 'tolvi-site-'));
  cpSync(site, path.join(folder, 'tolvi'), { recursive: true });
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  return folder;
}

const sizes = [
  { name: 'a phone upright', viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 } },
  { name: 'a phone on its side', viewport: { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 } },
  { name: 'a laptop', viewport: { width: 1280, height: 800 } },
  // Zoom: a 1280 by 800 window at 200% and 400% has these CSS pixels.
  { name: 'zoomed to 200%', viewport: { width: 640, height: 400, deviceScaleFactor: 2 } },
  { name: 'zoomed to 400%', viewport: { width: 320, height: 200, deviceScaleFactor: 4 } },
];

for (const { name, viewport } of sizes) {
  test(`the whole terminal is within the viewport on ${name}`, async () => {
    const page = await openPage(viewport);
    const rows = await waitForText(page, '3.Lopettaa');
    const { left, right, width } = await page.evaluate(() => {
      const box = document.querySelector('.xterm-screen').getBoundingClientRect();
      return { left: box.left, right: box.right, width: document.documentElement.clientWidth };
    });
    assert.ok(left >= 0 && right <= width, `the terminal runs from ${left} to ${right} in ${width}`);
    // No column is cut: every line of the menu is whole.
    for (const line of ['Mitä hauat?', ' 1.Pelata', '  2.Inffoa', '   3.Lopettaa']) {
      assert.ok(rows.includes(line), rows.join('\n'));
    }
    await page.close();
  });
}

test('a whole game played by taps on the keypad', async () => {
  const page = await openPage(sizes[0].viewport);
  await waitForText(page, '3.Lopettaa');
  const buttons = await page.$$eval('#keypad button', (all) =>
    all.map((button) => ({ label: button.textContent, box: button.getBoundingClientRect().toJSON() })));
  assert.deepEqual(buttons.map((button) => button.label),
    ['1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '.', 'Poista', 'Enter']);
  for (const { label, box } of buttons) {
    assert.ok(box.width >= 44 && box.height >= 44, `${label} is ${box.width} by ${box.height}`);
  }
  const tap = async (...labels) => {
    for (const label of labels) {
      const [button] = await page.$$(`xpath/.//div[@id="keypad"]/button[text()="${label}"]`);
      await button.tap();
    }
  };
  await tap('1', 'Enter');
  await waitForText(page, 'Istut nyt saunan lauteilla.');
  await tap('0');
  await waitForText(page, 'Kierros numero:0');
  await tap('1', 'Enter');
  await waitForText(page, 'Montako litraa nakataan?');
  await tap('0', '.', '5', 'Poista', '4', 'Enter');
  let rows = await waitForText(page, 'Kierros numero:1');
  assert.ok(rows.includes('Pisteet:1'), rows.join('\n'));
  await tap('4', 'Enter');
  rows = await waitForText(page, 'Pelasit 2 kierrosta');
  await tap('7');
  await waitForText(page, '3.Lopettaa');
  await tap('3', 'Enter');
  await waitForText(page, 'Jatka painamalla');
  await tap('9');
  await waitForText(page, 'Peli on päättynyt.');
  await page.close();
});

test('a second visit and a new run work with the network gone', async () => {
  const page = await chromium.browser.newPage();
  let fetchedModule = 0;
  page.on('request', (request) => {
    if (request.url().endsWith('/tolvi.wasm') && !request.isNavigationRequest()) fetchedModule += 1;
  });
  await page.goto(server.address);
  await waitForText(page, '3.Lopettaa');
  await page.evaluate(() => navigator.serviceWorker.ready);
  // Two runs on the page: the module is fetched once.
  await quitTheRun(page);
  await page.keyboard.press('x');
  await waitForText(page, '3.Lopettaa');
  assert.ok(fetchedModule <= 2, `tolvi.wasm was fetched ${fetchedModule} times`);  // the page's, and the worker's

  await page.setOfflineMode(true);
  await page.reload();
  await waitForText(page, '3.Lopettaa');
  await quitTheRun(page);
  await page.keyboard.press('x');
  await waitForText(page, '3.Lopettaa');
  await page.close();
});

test('opened from disk, the page says in Finnish how to start it', async () => {
  const page = await chromium.browser.newPage();
  await page.goto(pathToFileURL(path.join(site, 'index.html')).href);
  await page.waitForFunction(() => document.getElementById('status').textContent.length > 0);
  const said = await page.evaluate(() => document.getElementById('status').textContent);
  assert.match(said, /tiedostona/);
  assert.match(said, /verkkopalvelimelta/);
  await waitForText(page, 'tiedostona');
  await page.close();
});

test('without its module, the page says so in Finnish', async (t) => {
  const folder = copyOfSite(t);
  rmSync(path.join(folder, 'tolvi', 'tolvi.wasm'));
  const bare = await serve(path.join(folder, 'tolvi'));
  t.after(() => bare.stop());
  const page = await chromium.browser.newPage();
  await page.goto(bare.address);
  await page.waitForFunction(() => document.getElementById('status').textContent.length > 0);
  assert.match(await page.evaluate(() => document.getElementById('status').textContent), /ei saatu ladattua/);
  await page.close();
});

test('any static host serves it, under a sub-path too', async (t) => {
  const folder = copyOfSite(t);
  const python = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, '0'],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  t.after(() => python.kill());
  const port = await new Promise((resolve) => {
    python.stdout.on('data', (data) => {
      const found = /port (\d+)/.exec(String(data));
      if (found) resolve(found[1]);
    });
  });
  const page = await chromium.browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/tolvi/`);
  const rows = await waitForText(page, '3.Lopettaa');
  assert.equal(rows[0], '                Tolvi!');
  await page.close();
});

test('the server answers as a static host should', async (t) => {
  const get = (address, options = {}) => fetch(new URL(address, server.address), { redirect: 'manual', ...options });
  assert.equal((await get('/%')).status, 400);
  assert.equal((await get('/100%')).status, 400);
  assert.equal((await get('/')).status, 200, 'the server stays up');
  for (const method of ['POST', 'PUT', 'DELETE', 'OPTIONS']) {
    const answer = await get('/', { method });
    assert.equal(answer.status, 405, method);
    assert.equal(answer.headers.get('allow'), 'GET, HEAD');
  }
  const types = {
    'index.html': 'text/html', 'page.js': 'text/javascript', 'page.css': 'text/css', 'tolvi.wasm': 'application/wasm',
    'tolvi.svg': 'image/svg+xml', 'tolvi-192.png': 'image/png', 'manifest.webmanifest': 'application/manifest+json',
  };
  for (const name of readdirSync(site)) {
    const extension = path.extname(name);
    const expected = Object.entries(types).find(([file]) => path.extname(file) === extension)?.[1];
    const answer = await get(name);
    assert.ok(expected && answer.headers.get('content-type').startsWith(expected), `${name}: ${answer.headers.get('content-type')}`);
    const modified = answer.headers.get('last-modified');
    assert.ok(modified, `${name} has no validator`);
    assert.equal((await get(name, { headers: { 'If-Modified-Since': modified } })).status, 304, name);
  }
  assert.match((await get('/')).headers.get('content-security-policy'), /script-src 'self' 'wasm-unsafe-eval'/);
  // A link inside the folder to a file outside it is not followed.
  const folder = copyOfSite(t);
  symlinkSync('/etc/passwd', path.join(folder, 'tolvi', 'passwd'));
  const linked = await serve(path.join(folder, 'tolvi'));
  t.after(() => linked.stop());
  assert.equal((await fetch(new URL('passwd', linked.address))).status, 404);
});

// axe-core on the menu, a round, an event screen and the end: nothing
// serious or critical.
test('a screen reader finds nothing serious on four screens', async () => {
  const page = await chromium.browser.newPage();
  await page.setBypassCSP(true);
  await page.goto(server.address);
  const check = async (screenName) => {
    await page.addScriptTag({ path: axePath });
    const found = await page.evaluate(async () => (await window.axe.run()).violations
      .filter((violation) => violation.impact === 'serious' || violation.impact === 'critical')
      .map((violation) => `${violation.id}: ${violation.help}`));
    assert.deepEqual(found, [], screenName);
  };
  await waitForText(page, '3.Lopettaa');
  await check('the menu');
  await page.keyboard.type('1\r');
  await waitForText(page, 'Istut nyt');
  await page.keyboard.press('x');
  await waitForText(page, 'Kierros numero:0');
  await check('a round');
  // The sixth throw of a run finds more wood to put in the stove.
  for (let throwNumber = 1; throwNumber <= 6; ++throwNumber) {
    await page.keyboard.type('1\r');
    await waitForText(page, 'Montako litraa');
    await page.keyboard.type('0\r');
    if (throwNumber < 6) await waitForText(page, `Kierros numero:${throwNumber}`);
  }
  await waitForText(page, 'Kiukaaseen on lisättävä puita.');
  await check('an event');
  await page.keyboard.press('x');
  await waitForText(page, 'Kierros numero:6');
  await page.keyboard.type('4\r');
  await waitForText(page, 'Pelasit');
  await page.keyboard.press('x');
  await waitForText(page, '3.Lopettaa');
  await quitTheRun(page);
  await check('the end');
  // The end is said once: by the terminal, not again by the status line.
  assert.equal(await page.evaluate(() => document.getElementById('status').textContent), '');
  assert.equal((await screen(page)).filter((row) => row.includes('Peli on päättynyt.')).length, 1);
  await page.close();
});
