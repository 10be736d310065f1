// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The page on other devices and hosts, as players meet it: phones and zoom,
// taps on a keypad, no network, opened from disk or without its module, a
// static host under a sub-path, a screen reader, and the server's manners:
// node tests/web/devices_test.mjs build/web/site
// (TOLVI_BROWSER=firefox for Firefox, where touch and a policy bypass are
// not to be had over WebDriver BiDi: the sizes are played with a mouse and
// keys, and the keypad and axe-core are Chromium's alone.)
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import {
  chmodSync, copyFileSync, cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, symlinkSync, utimesSync,
  writeFileSync,
} from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';

import { hosts } from './hosts.mjs';
import { engine, firstVisit, openBrowser, screen, serve, waitForRow, waitForText } from './page.mjs';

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

// Starts a game from the main menu and passes its intro, so that the first
// round's menu is on the screen; returns the intro's rows.
async function startAGame(page) {
  await page.keyboard.type('1\r');
  const intro = await waitForText(page, 'Istut nyt');
  await page.keyboard.press('x');
  await waitForText(page, 'Kierros numero:0');
  return intro;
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

const phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
// Each size with whether the answer and Enter must be in view together
// (zoomed windows scroll).
const sizes = [
  { name: 'a phone upright', viewport: { width: 390, height: 844, ...phone }, inView: true },
  { name: 'a phone on its side', viewport: { width: 844, height: 390, ...phone }, inView: true },
  { name: 'a large phone on its side', viewport: { width: 915, height: 412, ...phone }, inView: true },
  { name: 'a small phone', viewport: { width: 360, height: 640, ...phone }, inView: true },
  { name: 'an older phone', viewport: { width: 375, height: 667, ...phone }, inView: true },
  { name: 'the narrowest phone', viewport: { width: 320, height: 568, ...phone }, inView: true },
  { name: 'a tablet', viewport: { width: 1024, height: 768, isMobile: true, hasTouch: true }, inView: true },
  { name: 'a laptop', viewport: { width: 1280, height: 800 }, inView: true },
  { name: 'an 800 by 600 window', viewport: { width: 800, height: 600 }, inView: true },
  { name: 'zoomed to 150%', viewport: { width: 853, height: 533, deviceScaleFactor: 1.5 }, inView: true },
  // Zoom: a 1280 by 800 window at 200% and 400% has these CSS pixels.
  { name: 'zoomed to 200%', viewport: { width: 640, height: 400, deviceScaleFactor: 2 }, inView: false },
  { name: 'zoomed to 400%', viewport: { width: 320, height: 200, deviceScaleFactor: 4 }, inView: false },
];

// The words of the game's longest lines: each whole on one row.
const longLines = ['Jatka painamalla mitä tahansa näppäintä . . .', 'Olet heittänyt kiukaalle 0.4 litraa vettä'];

// A row the page broke begins with the next word, not with a blank.
function assertWordsWhole(rows, line) {
  const shown = new Set(rows.flatMap((row) => row.split(' ')));
  for (const word of line.split(' ')) assert.ok(shown.has(word), `"${word}" is broken:\n${rows.join('\n')}`);
  assert.ok(rows.every((row) => !row.startsWith(' ')), `a row begins with a blank:\n${rows.join('\n')}`);
}

for (const { name, viewport, inView } of sizes) {
  test(`on ${name} the terminal fits, no word is broken and the answer is in view with Enter`, async () => {
    const page = await openPage(viewport);
    const rows = await waitForText(page, '3.Lopettaa');
    const look = await page.evaluate(() => {
      const box = document.querySelector('.xterm-screen').getBoundingClientRect();
      const scroller = document.querySelector('.xterm-viewport');
      return {
        left: box.left, right: box.right, width: document.documentElement.clientWidth,
        scrollbar: scroller.offsetWidth - scroller.clientWidth,
        font: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
        field: getComputedStyle(document.querySelector('.xterm-helper-textarea')).fontSize,
        overflow: document.scrollingElement.scrollHeight - document.scrollingElement.clientHeight,
      };
    });
    if (inView) assert.equal(look.overflow, 0, 'the page scrolls');
    assert.ok(look.left >= 0 && look.right <= look.width, `the terminal runs from ${look.left} to ${look.right} in ${look.width}`);
    assert.equal(look.scrollbar, 0, 'a scrollbar covers the terminal');
    assert.ok(look.font >= 14, `text of ${look.font}px`);
    assert.equal(look.field, '16px');
    // No column is cut: every line of the menu is whole.
    for (const line of ['Mitä hauat?', ' 1.Pelata', '  2.Inffoa', '   3.Lopettaa']) {
      assert.ok(rows.includes(line), rows.join('\n'));
    }
    assertWordsWhole(await startAGame(page), longLines[0]);
    await page.keyboard.type('1\r');
    await waitForText(page, 'Montako litraa');
    await page.keyboard.type('0.4\r');
    assertWordsWhole(await waitForText(page, 'Kierros numero:1'), longLines[1]);
    await page.keyboard.type('1\r0.4');
    // The status screen says 0.4 too, in a longer row: the answer is its own.
    const answerRow = await waitForRow(page, '0.4');
    if (inView) {
      const placed = await page.evaluate((index) => {
        const row = document.querySelectorAll('.xterm-rows > div')[index].getBoundingClientRect();
        const enter = [...document.querySelectorAll('#keypad button')].find((button) => button.textContent === 'Enter');
        const key = enter && !document.getElementById('keypad').hidden ? enter.getBoundingClientRect() : null;
        return { row: [row.top, row.bottom], enter: key && [key.top, key.bottom], height: window.innerHeight,
          scrolled: document.scrollingElement.scrollTop };
      }, answerRow.indexOf('0.4'));
      const within = ([top, bottom]) => top >= 0 && bottom <= placed.height;
      assert.equal(placed.scrolled, 0);
      assert.ok(within(placed.row), `the answer is at ${placed.row} in ${placed.height}`);
      assert.equal(answerRow[answerRow.indexOf('0.4') - 1], 'Montako litraa nakataan?');
      const touched = viewport.hasTouch && engine === 'chromium';
      assert.equal(placed.enter === null, !touched, 'a keypad where the screen is touched');
      if (placed.enter) assert.ok(within(placed.enter), `Enter is at ${placed.enter} in ${placed.height}`);
    }
    await page.close();
  });
}

// The screen once it has stayed the same for 300 ms (5 s at most).
async function settled(page) {
  let rows = await screen(page);
  let since = Date.now();
  for (const deadline = Date.now() + 5000; Date.now() < deadline && Date.now() - since < 300;) {
    await new Promise((resolve) => setTimeout(resolve, 25));
    const now = await screen(page);
    if (now.join('\n') !== rows.join('\n')) {
      rows = now;
      since = Date.now();
    }
  }
  return rows;
}

// A phone turned mid-game: the screen is wrapped again at the new width,
// words whole, and an answer half typed stays, to be finished and taken.
test('a phone turned mid-game wraps its screen again, and the answer being typed stays', async () => {
  const sideways = { width: 844, height: 390, ...phone };
  const upright = { width: 390, height: 844, ...phone };
  const page = await openPage(sideways);
  await waitForText(page, '3.Lopettaa');
  await startAGame(page);
  await page.keyboard.type('1\r');
  await waitForText(page, 'Montako litraa');
  await page.keyboard.type('0.4\r');
  await waitForText(page, 'Kierros numero:1');
  // Drawn again within a moment: the words of the line whole on some
  // screen shown, the last one looked at said if none.
  const wrappedAgain = async (marker) => {
    let rows = [];
    for (const deadline = Date.now() + 5000; Date.now() < deadline;) {
      rows = await waitForText(page, marker);
      try {
        assertWordsWhole(rows, longLines[1]);
        return rows;
      } catch {
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
    }
    assertWordsWhole(rows, longLines[1]);
    return rows;
  };
  const width = () => page.evaluate(() => document.querySelector('.xterm-screen').getBoundingClientRect().width);
  const wide = await width();
  await page.setViewport(upright);
  await page.waitForFunction((before) => document.querySelector('.xterm-screen').getBoundingClientRect().width < before,
    {}, wide);
  await wrappedAgain('Kierros numero:1');
  await page.keyboard.type('1\r');
  await waitForText(page, 'Montako litraa nakataan?');
  await page.keyboard.type('0.');
  await waitForRow(page, '0.');
  // Turned back with the answer half typed: the prompt drawn again, and
  // the line editor shows the answer again after it.
  await page.setViewport(sideways);
  await page.waitForFunction((before) => document.querySelector('.xterm-screen').getBoundingClientRect().width >= before,
    {}, wide);
  const rows = await settled(page);
  assert.equal(rows[rows.indexOf('0.') - 1], 'Montako litraa nakataan?', rows.join('\n'));
  // The answer taken whole: 0.4 litres more, 0.8 in all.
  await page.keyboard.type('4\r');
  assertWordsWhole(await waitForText(page, 'Kierros numero:2'), 'Olet heittänyt kiukaalle 0.8 litraa vettä');
  await page.close();
});

const chromiumOnly = { skip: engine !== 'chromium' && 'touch and a policy bypass need the DevTools protocol' };

test('a whole game played by taps on the keypad', chromiumOnly, async () => {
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
  // A new run from the keypad leaves the focus where it was: no phone's
  // keyboard comes up for it.
  await page.evaluate(() => document.activeElement.blur());
  await tap('1');
  await waitForText(page, '3.Lopettaa');
  assert.ok(await page.evaluate(() => !document.activeElement.classList.contains('xterm-helper-textarea')));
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

// A page that cannot start says so once, in Finnish, in the player's
// words; the developer's hint is in the browser's console alone.
async function saidOnce(page, words) {
  const hints = [];
  page.on('console', (message) => hints.push(message.text()));
  return async (address) => {
    await page.goto(address);
    const rows = await waitForText(page, words[0]);
    const text = rows.join(' ').replace(/ +/g, ' ');
    for (const word of words) assert.ok(text.includes(word), `"${word}" not in:\n${rows.join('\n')}`);
    assert.equal(rows.filter((row) => row.includes(words[0])).length, 1, rows.join('\n'));
    assert.ok(!text.includes('scripts/web'), text);
    assert.equal(await page.evaluate(() => document.getElementById('status').textContent), '');
    await page.waitForFunction((first) => document.getElementById('spoken').textContent.includes(first), {}, words[0]);
    return hints;
  };
}

// A host that cuts one file off halfway, the connection dropped: what a
// bad connection does to the largest file first.
async function cuttingHost(t, name) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
  const host = http.createServer((request, response) => {
    const wanted = new URL(request.url, 'http://x').pathname.slice(1) || 'index.html';
    let bytes;
    try {
      bytes = readFileSync(path.join(site, path.basename(wanted)));
    } catch {
      response.writeHead(404).end();
      return;
    }
    const type = types[path.extname(wanted)] ?? 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type, 'Content-Length': bytes.length, 'Cache-Control': 'no-store' });
    if (path.basename(wanted) !== name) {
      response.end(bytes);
      return;
    }
    response.write(bytes.subarray(0, bytes.length >> 1), () => setTimeout(() => response.socket.destroy(), 50));
  });
  await new Promise((resolve) => host.listen(0, '127.0.0.1', resolve));
  t.after(() => { host.closeAllConnections(); host.close(); });
  return `http://127.0.0.1:${host.address().port}/`;
}

for (const name of ['xterm.js', 'page.js', 'tolvi.js', 'tolvi.wasm']) {
  test(`with ${name} cut off halfway, the page says in Finnish what to do`, async (t) => {
    const page = await chromium.browser.newPage();
    await page.goto(await cuttingHost(t, name));
    await page.waitForFunction(() => /lataa sivu uudelleen/.test(document.body.innerText + ' ' +
      [...document.querySelectorAll('.xterm-rows > div')].map((row) => row.textContent).join(' ')), { timeout: 10000 });
    const text = await page.evaluate(() => document.body.innerText + ' ' +
      [...document.querySelectorAll('.xterm-rows > div')].map((row) => row.textContent).join(' '));
    // A key tries again only where that can work: the module is fetched
    // anew, a script is not.
    assert.equal(/painamalla mitä tahansa näppäintä/.test(text), name === 'tolvi.wasm', text);
    assert.ok(!text.includes('3.Lopettaa'), text);
    await page.close();
  });
}

// Firefox loads the module from beside the page on disk, and plays.
test('opened from disk, the page plays or says in Finnish what to do', async () => {
  const page = await chromium.browser.newPage();
  if (engine === 'firefox') {
    await page.goto(pathToFileURL(path.join(site, 'index.html')).href);
    await waitForText(page, '3.Lopettaa');
    await page.close();
    return;
  }
  const open = await saidOnce(page, ['tiedostona', 'verkko-osoitteesta']);
  const hints = await open(pathToFileURL(path.join(site, 'index.html')).href);
  assert.ok(hints.some((hint) => hint.includes('scripts/web')), hints.join('\n'));
  await page.close();
});

test('without its module, the page says in Finnish what to do', async (t) => {
  const folder = copyOfSite(t);
  rmSync(path.join(folder, 'tolvi', 'tolvi.wasm'));
  const bare = await serve(path.join(folder, 'tolvi'));
  t.after(() => bare.stop());
  const page = await chromium.browser.newPage();
  const open = await saidOnce(page, ['Peliä ei saatu ladattua.', 'Tarkista verkkoyhteys', 'lataa sivu uudelleen']);
  const hints = await open(bare.address);
  assert.ok(hints.some((hint) => hint.includes('tolvi.wasm')), hints.join('\n'));
  await page.close();
});

// A script that does not come (the host lost it, the connection cut it):
// the page's own words stay, in Finnish, and no key is offered that could
// not work.
for (const script of ['xterm.js', 'page.js', 'tolvi.js']) {
  test(`without ${script}, the page says in Finnish what to do`, async (t) => {
    const folder = copyOfSite(t);
    rmSync(path.join(folder, 'tolvi', script));
    const bare = await serve(path.join(folder, 'tolvi'));
    t.after(() => bare.stop());
    const page = await chromium.browser.newPage();
    await page.goto(bare.address);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const text = await page.evaluate(() => document.body.innerText + ' ' +
      [...document.querySelectorAll('.xterm-rows > div')].map((row) => row.textContent).join(' '));
    assert.ok(/lataa sivu uudelleen/.test(text), text);
    assert.ok(!/painamalla mitä tahansa näppäintä/.test(text), text);
    await page.close();
  });
}

// Static hosts that are not ours, each as the README sets it up, the site
// under /tolvi/.
for (const [hostName, startHost] of Object.entries(hosts)) {
  const servedBy = async (t, folder) => {
    const host = await startHost(folder);
    t.after(() => host.stop());
    return host.address;
  };

  test(`${hostName} serves it, under a sub-path too`, async (t) => {
    const address = await servedBy(t, copyOfSite(t));
    const page = await chromium.browser.newPage();
    await page.goto(address);
    const rows = await waitForText(page, '3.Lopettaa');
    assert.equal(rows[0], '                Tolvi!');
    await page.close();
  });

  // Python's server, as Debian's nginx, sends Last-Modified and no
  // Cache-Control: a browser takes a file deployed days ago as fresh for
  // hours. The page's worker asks the host all the same.
  test(`a new release reaches a returning player at the second visit on ${hostName}`, async (t) => {
    const folder = copyOfSite(t);
    const daysAgo = new Date(Date.now() - 10 * 24 * 3600 * 1000);
    for (const name of readdirSync(path.join(folder, 'tolvi'))) {
      utimesSync(path.join(folder, 'tolvi', name), daysAgo, daysAgo);
    }
    const address = await servedBy(t, folder);
    const page = await chromium.browser.newPage();
    await page.goto(address);
    await waitForText(page, '3.Lopettaa');
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The release: one byte a player sees, deployed now, its gzip copy too.
    const index = path.join(folder, 'tolvi', 'index.html');
    const released = readFileSync(index, 'utf8').replace('saunapeli', 'saunapelI');
    writeFileSync(index, released);
    writeFileSync(`${index}.gz`, gzipSync(released));
    const heading = () => page.evaluate(() => document.querySelector('h1').textContent);
    await page.goto(address);
    await waitForText(page, '3.Lopettaa');
    // Visits as a player makes them (not reloads, which ask the host
    // anyway): the first is served from the worker's copy, which is
    // refreshed behind it; the second shows the release.
    await page.waitForFunction(async () => {
      const kept = await caches.match(location.href, { ignoreSearch: true });
      return kept !== undefined && (await kept.text()).includes('saunapelI');
    }, { timeout: 10000 });
    await page.goto(address);
    await waitForText(page, '3.Lopettaa');
    assert.match(await heading(), /saunapelI/);
    await page.close();
  });

  // What the README promises a host that sends what it says.
  test(`a first visit on ${hostName} transfers what the README says`, async (t) => {
    const visit = await firstVisit(chromium.browser, await servedBy(t, copyOfSite(t)));
    const [most, least] = hostName.startsWith('python3') ? [500000, 400000] : [160000, 100000];
    assert.ok(visit.bytes <= most && visit.bytes >= least, `${visit.bytes} bytes`);
  });
}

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
  for (const name of readdirSync(site).filter((file) => !file.endsWith('.gz'))) {
    const extension = path.extname(name);
    const expected = Object.entries(types).find(([file]) => path.extname(file) === extension)?.[1];
    const answer = await get(name);
    assert.ok(expected && answer.headers.get('content-type').startsWith(expected), `${name}: ${answer.headers.get('content-type')}`);
    const modified = answer.headers.get('last-modified');
    assert.ok(modified, `${name} has no validator`);
    assert.equal((await get(name, { headers: { 'If-Modified-Since': modified } })).status, 304, name);
  }
  assert.match((await get('/')).headers.get('content-security-policy'), /script-src 'self' 'wasm-unsafe-eval'/);
  // Compressed where the request takes it, the same text once unpacked.
  for (const name of ['xterm.js', 'tolvi.wasm', 'index.html']) {
    const packed = await get(name, { headers: { 'Accept-Encoding': 'gzip' } });
    assert.equal(packed.headers.get('content-encoding'), 'gzip', name);
    assert.equal(packed.headers.get('vary'), 'Accept-Encoding');
    assert.ok(Buffer.from(await packed.arrayBuffer()).equals(readFileSync(path.join(site, name))), name);
    const plain = await get(name, { headers: { 'Accept-Encoding': 'identity' } });
    assert.equal(plain.headers.get('content-encoding'), null, name);
    assert.equal(Number(plain.headers.get('content-length')), statSync(path.join(site, name)).size);
  }
  // Addresses that name no file: a NUL, a gzip copy by its own name.
  assert.equal((await get('/index.html%00.js')).status, 400);
  assert.equal((await get('/index.html%0a')).status, 400);
  assert.equal((await get('/xterm.js.gz')).status, 404);
  assert.equal((await get('/')).status, 200, 'the server stays up');
  // A link inside the folder to a file outside it is not followed.
  const folder = copyOfSite(t);
  symlinkSync('/etc/passwd', path.join(folder, 'tolvi', 'passwd'));
  const linked = await serve(path.join(folder, 'tolvi'));
  t.after(() => linked.stop());
  assert.equal((await fetch(new URL('passwd', linked.address))).status, 404);
});

// Each new screen is spoken once, in Finnish, within 300 ms of being drawn;
// xterm.js's own live region says nothing.
test('a screen reader hears each screen once, soon after it is drawn', async () => {
  const page = await chromium.browser.newPage();
  await page.goto(server.address);
  await waitForText(page, '3.Lopettaa');
  await page.evaluate(() => {
    window.heard = [];
    window.drawn = {};
    new MutationObserver(() => heard.push([performance.now(), document.getElementById('spoken').textContent]))
      .observe(document.getElementById('spoken'), { childList: true, characterData: true, subtree: true });
    const watch = () => {
      const text = Array.from(document.querySelectorAll('.xterm-rows > div'), (row) => row.textContent).join('\n');
      for (const words of ['Tolvi! sai alkunsa', 'Kierros numero:0', 'Montako litraa']) {
        if (text.includes(words) && !drawn[words]) drawn[words] = performance.now();
      }
      requestAnimationFrame(watch);
    };
    watch();
  });
  await page.keyboard.type('2\r');
  await waitForText(page, 'Tolvi! sai alkunsa');
  await page.keyboard.press('x');
  await waitForText(page, '3.Lopettaa');
  await startAGame(page);
  await page.keyboard.type('1\r');
  await waitForText(page, 'Montako litraa');
  await new Promise((resolve) => setTimeout(resolve, 500));
  const { heard, drawn, silent } = await page.evaluate(() => ({
    heard: window.heard,
    drawn: window.drawn,
    silent: [...document.querySelectorAll('[aria-live]')].every((region) => region.id === 'spoken' || region.id === 'status'),
  }));
  assert.ok(silent, 'another live region speaks');
  for (const [words, at] of Object.entries(drawn)) {
    const said = heard.filter(([, text]) => text.includes(words));
    assert.equal(said.length, 1, `"${words}" was said ${said.length} times`);
    assert.ok(said[0][0] - at <= 300, `"${words}" was said ${said[0][0] - at} ms after it was drawn`);
  }
  assert.ok(heard.every(([, text]) => !/[Tt]oo much output/.test(text)));
  assert.ok(heard.some(([, text]) => text.includes('Lisää inffoa löydät readmesta')));
  await page.close();
});

// What a first visit costs a phone's data plan, every byte on the wire.
test('a first visit transfers at most 160 KB, compressed', async () => {
  const visit = await firstVisit(chromium.browser, server.address);
  assert.ok(visit.bytes <= 160000, `${visit.bytes} bytes`);
  assert.ok(visit.files['/xterm.js'] < 80000, `xterm.js came as ${visit.files['/xterm.js']} bytes`);
});

// A person hosting the page: idle and slow connections let go, a burst of
// connections answered at once, and every failure to listen said in one
// line naming the setting to change, before anything is built.
test('the server holds up for a person hosting the page', async (t) => {
  const quick = spawn('python3', [path.join(root, 'web/serve.py'), site, '0'], {
    stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, TOLVI_SERVE_IDLE_SECONDS: '1' },
  });
  t.after(() => quick.kill());
  let complaints = '';
  quick.stderr.on('data', (data) => { complaints += data; });
  const port = await new Promise((resolve) => {
    quick.stdout.on('data', (data) => {
      const found = /localhost:(\d+)\/ \(only this machine can open it\)/.exec(String(data));
      if (found) resolve(Number(found[1]));
    });
  });
  const connect = () => new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1', () => resolve(socket));
  });
  const closedWithin = (socket, ms) => new Promise((resolve) => {
    const timer = setTimeout(() => resolve(false), ms);
    socket.on('close', () => { clearTimeout(timer); resolve(true); });
    socket.on('error', () => {});
    socket.resume();
  });
  const idle = await connect();
  const slow = await connect();
  slow.write('GET / HTTP/1.1\r\n');
  const trickle = setInterval(() => slow.writable && slow.write('X'), 300);
  t.after(() => { clearInterval(trickle); idle.destroy(); slow.destroy(); });
  const [idleClosed, slowClosed] = await Promise.all([closedWithin(idle, 3000), closedWithin(slow, 3000)]);
  assert.ok(idleClosed, 'an idle connection stays open');
  assert.ok(slowClosed, 'a request trickling in stays open');
  clearInterval(trickle);
  // A listen queue that holds a burst (the kernel may cap it lower), and
  // 300 connections at once all answered.
  const queue = execFileSync('ss', ['-Hltn', `sport = :${port}`], { encoding: 'utf8' }).trim().split(/\s+/)[2];
  assert.ok(Number(queue) >= Math.min(1024, Number(readFileSync('/proc/sys/net/core/somaxconn', 'utf8'))), queue);
  await Promise.all(Array.from({ length: 300 }, async () => {
    const socket = await connect();
    socket.write('GET /sw.js HTTP/1.0\r\n\r\n');
    await new Promise((resolve) => socket.once('data', resolve));
    socket.destroy();
  }));
  assert.equal(complaints, '', 'the server printed');

  const refused = (env, [command, ...args] = ['bash', path.join(root, 'scripts/web')]) => new Promise((resolve) => {
    const run = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    run.stdout.on('data', (data) => { said += data; });
    run.stderr.on('data', (data) => { said += data; });
    run.on('exit', (status) => resolve({ status, said }));
  });
  const serveAt = (...words) => refused({}, ['python3', path.join(root, 'web/serve.py'), site, ...words]);
  const cases = [
    [await serveAt(String(port)), /port \d+ is in use: choose another with PORT=/],
    [await serveAt('0', '256.1.1.1'), /HOST=256.1.1.1 is no address of this machine/],
    [await serveAt('0', 'no-such-host.invalid'), /HOST=no-such-host.invalid is no address/],
    [await serveAt('²'), /PORT=² is not a port number/],
    [await serveAt('٣'), /PORT=٣ is not a port number/],
    [await refused({ PORT: '٣' }), /PORT=٣ is not a port number/],
    [await refused({ PORT: '99999' }), /PORT=99999 is not a port number/],
  ];
  if (process.getuid?.() === 0) {
    // As a normal user, from where any user can read the server.
    const copy = path.join(tmpdir(), `tolvi-serve-${process.pid}.py`);
    copyFileSync(path.join(root, 'web/serve.py'), copy);
    chmodSync(copy, 0o644);
    t.after(() => rmSync(copy, { force: true }));
    cases.push([await refused({}, ['setpriv', '--reuid=65534', '--regid=65534', '--clear-groups', '/usr/bin/python3',
      copy, site, '80']), /port 80 is kept for the system: choose one from 1024 up with PORT=/]);
  }
  for (const [{ status, said }, words] of cases) {
    assert.notEqual(status, 0, said);
    assert.match(said, words);
    // One line, and from scripts/web before any build step.
    assert.equal(said.trim().split('\n').length, 1, said);
    assert.ok(!said.includes('Traceback') && !said.includes('=='), said);
  }
});

// axe-core on the menu, a round, an event screen and the end: nothing
// serious or critical.
test('a screen reader finds nothing serious on four screens', chromiumOnly, async () => {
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
  await startAGame(page);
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
