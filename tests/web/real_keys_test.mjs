// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The keys a browser keeps for itself, pressed for real: xdotool types
// into a visible browser on an X server (Xvfb) as a person's keyboard
// would, so the browser's own shortcuts (Ctrl-W, Ctrl-D, Ctrl-V, F5) act as
// they do for a player, which keys sent through the browser's automation
// never do. The clipboard is X's own (xclip), text or an image.
//   xvfb-run -a node tests/web/real_keys_test.mjs build/web/site
// (TOLVI_BROWSER=firefox for Firefox.)
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { engine, openBrowser, screen, serve, waitForText } from './page.mjs';

const site = path.resolve(process.argv[2]);
let server;
let browser;
let page;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const xdotool = (...words) => execFileSync('xdotool', words, { encoding: 'utf8' }).trim();

// What the clipboard holds, as X serves it: xclip stays to serve it.
function clipboard(type, file) {
  const args = ['-selection', 'clipboard', '-t', type, ...(file ? ['-i', file] : [])];
  const xclip = spawn('xclip', args, { stdio: ['pipe', 'ignore', 'ignore'] });
  if (!file) xclip.stdin.end('2');
  return pause(300);
}

// The keys, typed into the window that has the focus, with the delays of
// a quick typist.
async function press(...keys) {
  xdotool('key', '--delay', '60', ...keys);
  await pause(250);
}

before(async () => {
  server = await serve(site);
  browser = await openBrowser({ headless: false });
  [page] = await browser.browser.pages();
  if (!page) page = await browser.browser.newPage();
  await page.goto(server.address);
  await waitForText(page, '3.Lopettaa');
  // A click on the terminal, as a player's first: with no window manager
  // the keyboard goes where the pointer is.
  const window = xdotool('search', '--sync', '--onlyvisible', '--name', 'Tolvi!').split('\n')[0];
  xdotool('mousemove', '--window', window, '400', '300');
  xdotool('click', '1');
  // Keys reach the page once the window has the focus: typed until one is
  // seen, then erased.
  for (let tries = 0; tries < 20 && (await screen(page))[8] !== '5'; ++tries) {
    await press('BackSpace', '5');
  }
  assert.equal((await screen(page))[8], '5', 'no key reaches the page');
  await press('BackSpace');
});

after(async () => {
  await browser?.close();
  server?.stop();
});

// Waits until the rows are as the check wants them.
async function waitForRows(check, what) {
  for (let tries = 0; tries < 200; ++tries) {
    const rows = await screen(page);
    if (check(rows)) return rows;
    await pause(50);
  }
  throw new Error(`the screen never showed ${what}:\n${(await screen(page)).join('\n')}`);
}

// The answer being typed at the round's menu.
const answerOf = (rows) => rows[rows.indexOf('4.Lopetetaan.') + 1];

// Waits until the game shows the round's menu, with nothing ended.
async function stillPlaying(round) {
  const rows = await waitForText(page, `Kierros numero:${round}`);
  assert.ok(!rows.some((row) => row.includes('Peli on päättynyt')), rows.join('\n'));
  return rows;
}

// A visible browser draws classic scrollbars, which headless ones do not:
// none may lie over the terminal's last column.
test(`in ${engine}, no scrollbar covers the terminal`, async () => {
  const covered = await page.evaluate(() => {
    const scroller = document.querySelector('.xterm-viewport');
    return scroller.offsetWidth - scroller.clientWidth;
  });
  assert.equal(covered, 0);
});

test(`in ${engine}, real keys: Ctrl-Backspace, Ctrl-D and Ctrl-V`, async () => {
  await press('1', 'Return');
  await waitForText(page, 'Istut nyt');
  await press('space');
  await stillPlaying(0);
  // Word erase, the browser's way.
  await press('9', 'space', '9', '9');
  await waitForRows((rows) => answerOf(rows) === '9 99', 'the answer 9 99');
  await press('ctrl+BackSpace');
  await waitForRows((rows) => answerOf(rows) === '9', 'the answer 9, its word erased');
  await press('ctrl+u');
  // Ctrl-D on an empty answer: no end of input, and no bookmark dialog
  // takes the keys that follow.
  await press('ctrl+d');
  // Ctrl-V pastes the clipboard's text, 2: a pass.
  await clipboard('UTF8_STRING');
  await press('ctrl+v');
  const rows = await waitForRows((shown) => answerOf(shown) === '2', 'the pasted 2');
  assert.ok(!rows.some((row) => row.includes('^V')), rows.join('\n'));
  await press('Return');
  await stillPlaying(1);
});

test(`in ${engine}, real keys: an empty paste is nothing`, async () => {
  // An image on the clipboard pastes no text.
  await clipboard('image/png', path.join(site, 'tolvi-192.png'));
  await press('ctrl+v');
  await press('ctrl+shift+v');
  await press('2', 'Return');
  await stillPlaying(2);
});

// Leaving mid-game asks first: the question is answered "stay", and the
// game is still there.
async function asksBeforeLeaving(...keys) {
  const asked = new Promise((resolve) => {
    page.once('dialog', async (dialog) => {
      const type = dialog.type();
      await dialog.dismiss();
      resolve(type);
    });
  });
  await press(...keys);
  const type = await Promise.race([asked, pause(5000).then(() => 'nothing')]);
  assert.equal(type, 'beforeunload', `${keys.join(' ')} left the game unasked`);
}

test(`in ${engine}, real keys: F5 and Ctrl-W ask before a game is lost`, async () => {
  await asksBeforeLeaving('F5');
  await page.focus('.xterm-helper-textarea');
  await press('2', 'Return');
  await stillPlaying(3);
  await asksBeforeLeaving('ctrl+w');
  await page.focus('.xterm-helper-textarea');
  await press('4', 'Return');
  await waitForText(page, 'Pelasit');
  await press('x');
  await waitForText(page, '3.Lopettaa');
});
