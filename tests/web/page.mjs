// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The page in Debian's Chromium or Firefox ESR, headless unless asked,
// driven by puppeteer-core (Chromium over its DevTools protocol, Firefox
// over WebDriver BiDi): what the browser tests and the page's measurements
// share. TOLVI_BROWSER=firefox picks Firefox.
import { execFileSync, spawn } from 'node:child_process';
import net from 'node:net';
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const puppeteer = createRequire(path.join(root, 'web/package.json'))('puppeteer-core');

// The page's own server, on a free port of this machine.
export async function serve(site) {
  const server = spawn('python3', [path.join(root, 'web/serve.py'), site, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const address = await new Promise((resolve, reject) => {
    server.stdout.on('data', (data) => {
      const found = /http:\/\/localhost:(\d+)\//.exec(String(data));
      if (found) resolve(`http://127.0.0.1:${found[1]}/`);
    });
    server.on('exit', () => reject(new Error('the server did not start')));
  });
  return { address, stop: () => server.kill() };
}

export const engine = process.env.TOLVI_BROWSER === 'firefox' ? 'firefox' : 'chromium';

function installed(command) {
  return execFileSync('sh', ['-c', `command -v ${command}`], { encoding: 'utf8' }).trim();
}

export async function openBrowser({ headless = true } = {}) {
  if (engine === 'firefox') {
    const profile = mkdtempSync(path.join(tmpdir(), 'tolvi-firefox-'));
    const browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX || installed('firefox-esr'),
      headless,
      userDataDir: profile,
      extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false, 'datareporting.policy.dataSubmissionEnabled': false },
    });
    return {
      browser,
      close: async () => {
        await browser.close();
        rmSync(profile, { recursive: true, force: true });
      },
    };
  }
  const executablePath = process.env.CHROMIUM || installed('chromium');
  const profile = mkdtempSync(path.join(tmpdir(), 'tolvi-chromium-'));
  const browser = await puppeteer.launch({
    executablePath,
    headless,
    userDataDir: profile,
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // Chromium's sandbox will not start as root; the tests' own user
      // keeps it.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The terminal's text rows, as they are shown.
export async function screen(page) {
  return page.evaluate(() =>
    Array.from(document.querySelectorAll('.xterm-rows > div'), (row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd()),
  );
}

// Waits until a row holds the text; returns the rows.
export async function waitForText(page, text, timeoutMs = 10000) {
  return waitForRows(page, (row) => row.includes(text), `"${text}"`, timeoutMs);
}

// Polls until a row of the screen is the text and nothing else: an answer
// on its own row, which the screen before it may hold inside a longer one.
export async function waitForRow(page, text, timeoutMs = 10000) {
  return waitForRows(page, (row) => row === text, `a row "${text}"`, timeoutMs);
}

async function waitForRows(page, matches, what, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const rows = await screen(page);
    if (rows.some(matches)) return rows;
    if (Date.now() > deadline) throw new Error(`the screen never showed ${what}:\n${rows.join('\n')}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// A first visit through a proxy that counts what the server sends: every
// byte on the wire, headers and the service worker's fetches included.
// With a profile, on a throttled network and CPU. Returns the bytes, the
// bytes of each file, and the milliseconds from navigation to the menu.
export async function firstVisit(browser, address, profile = null) {
  const target = new URL(address);
  let received = 0;
  let sent = 0;
  const sockets = new Set();
  const proxy = net.createServer((client) => {
    const upstream = net.connect(Number(target.port), target.hostname);
    sockets.add(client).add(upstream);
    client.on('data', (data) => { sent += data.length; });
    client.pipe(upstream);
    upstream.on('data', (data) => { received += data.length; });
    upstream.pipe(client);
    const end = () => { client.destroy(); upstream.destroy(); };
    client.on('error', end).on('close', end);
    upstream.on('error', end).on('close', end);
  });
  await new Promise((resolve) => proxy.listen(0, '127.0.0.1', resolve));
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const files = {};
  page.on('response', (response) => {
    const length = Number(response.headers()['content-length'] ?? 0);
    files[new URL(response.url()).pathname] = length;
  });
  if (profile) {
    await page.emulateNetworkConditions({ download: profile.download, upload: profile.upload, latency: profile.latency });
    await page.emulateCPUThrottling(profile.cpuSlowdown);
  }
  await page.goto(`http://127.0.0.1:${proxy.address().port}${target.pathname}`, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(
    () => Array.from(document.querySelectorAll('.xterm-rows > div')).some((row) => row.textContent.includes('3.Lopettaa')),
    { polling: 'raf', timeout: 30000 },
  );
  const menuMs = await page.evaluate(() => performance.now());
  // The worker keeps the files for later: its fetches are the visit's too.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForNetworkIdle({ idleTime: 300 });
  await context.close();
  for (const socket of sockets) socket.destroy();
  await new Promise((resolve) => proxy.close(resolve));
  return { bytes: received + sent, received, sent, files, menuMs };
}
