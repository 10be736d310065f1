// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The page played as a person plays it, by key presses in a real browser,
// and beside the native game in tmux, key for key:
// node tests/web/browser_test.mjs build/web/site [NATIVE_BINARY]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, test } from 'node:test';

import { openBrowser, screen, serve, waitForText } from './page.mjs';

const site = process.argv[2];
const nativeBinary = process.argv[3];
const prompt = 'Jatka painamalla mitä tahansa näppäintä . . .';
let server;
let chromium;
let page;

before(async () => {
  server = await serve(site);
  chromium = await openBrowser();
  page = await chromium.browser.newPage();
  await page.goto(server.address);
});

after(async () => {
  await chromium?.close();
  server?.stop();
});

async function answer(text) {
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

async function throwLitres(litres) {
  await answer('1');
  await waitForText(page, 'Montako litraa nakataan?');
  await answer(litres);
}

// A screen with a key wait comes, stays (the Enter of the answer must not
// end the wait), and goes on with a fresh key.
async function passKeyWait(text, key = 'x') {
  await waitForText(page, text);
  await new Promise((resolve) => setTimeout(resolve, 400));
  const rows = await screen(page);
  assert.ok(rows.some((row) => row.includes(text)), `the wait ended by itself:\n${rows.join('\n')}`);
  assert.ok(rows.some((row) => row.includes(prompt)));
  await page.keyboard.press(key);
}

test('the page is in Finnish, has the keyboard, and shows the main menu', async () => {
  assert.equal(await page.evaluate(() => document.documentElement.lang), 'fi');
  assert.equal(await page.title(), 'Tolvi!');
  const rows = await waitForText(page, '3.Lopettaa');
  assert.equal(rows.length, 24);
  assert.deepEqual(rows.slice(0, 9), ['                Tolvi!', '', '', '', 'Mitä hauat?', ' 1.Pelata', '  2.Inffoa', '   3.Lopettaa', '']);
  assert.ok(await page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea')));
  // Labelled in Finnish, on elements that carry a role.
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Vastauksesi');
  assert.equal(await page.evaluate(() => document.getElementById('terminal').getAttribute('role')), 'region');
  // The text reaches assistive technology.
  assert.ok(await page.evaluate(() => document.querySelector('.xterm-accessibility') !== null));
});

test('the information screen waits for a fresh key, then the menu comes back', async () => {
  await answer('2');
  await passKeyWait('Lisää inffoa löydät readmesta');
  const rows = await waitForText(page, '3.Lopettaa');
  assert.equal(rows[0], '                Tolvi!');
  assert.ok(!rows.some((row) => row.includes('inffoa löydät')));
});

test('a game: a throw of 0.4 litres, an event, a pass, a swim, too much steam and the summary', async () => {
  await answer('1');
  await passKeyWait('Istut nyt saunan lauteilla.', ' ');
  await waitForText(page, 'Kestävyys:10/10');

  // Edited on its line: 0.5, Backspace, 4.
  await page.keyboard.press('1');
  await page.keyboard.press('Enter');
  await waitForText(page, 'Montako litraa nakataan?');
  await page.keyboard.type('0.5');
  await page.keyboard.press('Backspace');
  await answer('4');
  let rows = await waitForText(page, 'Kierros numero:1');
  assert.ok(rows.includes('Pisteet:1'), rows.join('\n'));
  assert.ok(rows.includes('Olet heittänyt kiukaalle 0.4 litraa vettä'));

  // The game's own generator: the sixth throw of a run finds more wood to
  // put in the stove.
  for (let throwNumber = 2; throwNumber <= 5; ++throwNumber) {
    await throwLitres('0');
    await waitForText(page, `Kierros numero:${throwNumber}`);
  }
  await throwLitres('0');
  await passKeyWait('Kiukaaseen on lisättävä puita.-100');
  await waitForText(page, 'Kierros numero:6');

  await answer('2');
  await waitForText(page, 'Kierros numero:7');
  await answer('3');
  await passKeyWait('Pulahdit uimasille!');
  await waitForText(page, 'Kierros numero:8');

  await throwLitres('10');
  await passKeyWait('Liikaa löylyä');
  rows = await waitForText(page, 'Pelasit');
  assert.ok(rows.some((row) => /^Pelasit \d+ kierrosta$/.test(row)), rows.join('\n'));
  assert.ok(rows.some((row) => /^Sait -?\d+ pistettä$/.test(row)));
  await page.keyboard.press('x');
  await waitForText(page, '3.Lopettaa');
});

// Waits until one row is exactly the text.
async function waitForRow(index, text) {
  for (let tries = 0; tries < 400; ++tries) {
    const rows = await screen(page);
    if (rows[index] === text) return rows;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  throw new Error(`row ${index} never became "${text}":\n${(await screen(page)).join('\n')}`);
}

async function pressWith(modifier, key) {
  await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  await page.keyboard.up(modifier);
}

test('answers are mended with Backspace, Ctrl-U and Ctrl-W', async () => {
  await waitForText(page, '3.Lopettaa');
  await page.keyboard.type('9 99');
  await waitForText(page, '9 99');
  await pressWith('Control', 'w');
  await waitForRow(8, '9');
  await pressWith('Control', 'u');
  await waitForRow(8, '');
  await page.keyboard.type('12');
  await page.keyboard.press('Backspace');
  await page.keyboard.press('Backspace');
  await answer('2');
  const rows = await waitForText(page, 'Lisää inffoa löydät readmesta');
  assert.equal(rows[0], 'Tolvi! sai alkunsa saunan lauteilla');
  await page.keyboard.press('x');
  await waitForText(page, '3.Lopettaa');
});

// The keys a browser has its own use for: word erase is the browser's
// Ctrl-Backspace and Alt-Backspace; Ctrl-D, the bookmark key, is no key to
// the game; Ctrl-V is the browser's paste, never ^V; an empty paste is
// nothing, and nothing ends the game but its own quit.
test('the keys a browser keeps are the browser\'s, and nothing ends a game by accident', async () => {
  await waitForText(page, '3.Lopettaa');
  await page.keyboard.type('9 99');
  await pressWith('Control', 'Backspace');
  await waitForRow(8, '9');
  await page.keyboard.type('77');
  await pressWith('Alt', 'Backspace');
  await waitForRow(8, '9');
  await pressWith('Control', 'u');
  await pressWith('Control', 'v');
  await pressWith('Control', 'd');
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.equal((await screen(page))[8], '');
  await answer('1');
  await passKeyWait('Istut nyt saunan lauteilla.', ' ');
  await waitForText(page, 'Kierros numero:0');
  // An empty paste, and Ctrl-D on an empty answer: the round is still asked.
  await page.evaluate(() => {
    const input = document.querySelector('.xterm-helper-textarea');
    input.dispatchEvent(new ClipboardEvent('paste', { clipboardData: new DataTransfer(), bubbles: true, cancelable: true }));
  });
  await pressWith('Control', 'd');
  await new Promise((resolve) => setTimeout(resolve, 300));
  let rows = await screen(page);
  assert.ok(!rows.some((row) => row.includes('Peli on päättynyt')), rows.join('\n'));
  // Leaving in the middle of a game asks first; staying keeps the game.
  const asked = new Promise((resolve) => page.once('dialog', async (dialog) => {
    await dialog.dismiss();
    resolve(dialog.type());
  }));
  await page.evaluate(() => { location.reload(); });
  assert.equal(await asked, 'beforeunload');
  await answer('2');
  rows = await waitForText(page, 'Kierros numero:1');
  await answer('4');
  await passKeyWait('Pelasit 2 kierrosta');
  await waitForText(page, '3.Lopettaa');
  // At the main menu nothing is lost: the page reloads unasked.
  let dialogs = 0;
  const count = () => { dialogs += 1; };
  page.on('dialog', count);
  await page.reload();
  await waitForText(page, '3.Lopettaa');
  page.off('dialog', count);
  assert.equal(dialogs, 0);
});

test('text that comes without a key press is typed too, once', async () => {
  await page.evaluate(() => {
    const input = document.querySelector('.xterm-helper-textarea');
    input.dispatchEvent(new InputEvent('input', { inputType: 'insertText', data: '2', bubbles: true }));
  });
  await waitForRow(8, '2');
  await page.keyboard.press('Enter');
  await passKeyWait('Lisää inffoa löydät readmesta');
  await waitForText(page, '3.Lopettaa');
});

test('a paste of a megabyte plays through to its last answer', async () => {
  await answer('1');
  await passKeyWait('Istut nyt saunan lauteilla.', ' ');
  await waitForText(page, 'Kierros numero:0');
  // 256 passes, each after 4000 blanks, then the end of the game.
  const pass = ' '.repeat(4000) + '2\r';
  const pasted = pass.repeat(256) + '4\r';
  assert.ok(pasted.length > 1000000);
  await page.evaluate((text) => terminal.paste(text), pasted);
  const rows = await waitForText(page, 'Pelasit 257 kierrosta', 60000);
  assert.ok(rows.some((row) => row === 'Sait -15360 pistettä'), rows.join('\n'));
  await page.keyboard.press('x');
  await waitForText(page, '3.Lopettaa');
});

// A megabyte pasted at a key wait: its first key ends the wait, what fits
// is typed ahead and the rest dropped, and the page answers again at once.
// Backspaces, so that what is typed ahead leaves the menu in view.
test('a megabyte pasted at a key wait leaves the page answering within 5 s', async () => {
  await answer('2');
  await waitForText(page, 'Lisää inffoa löydät readmesta');
  const started = Date.now();
  await page.evaluate((text) => terminal.paste(text), '\x7f'.repeat(1000000));
  await waitForText(page, '3.Lopettaa', 5000);
  await answer('2');
  await waitForText(page, 'Lisää inffoa löydät readmesta', 5000);
  assert.ok(Date.now() - started < 5000, `${Date.now() - started} ms`);
  await page.keyboard.press('x');
  await waitForText(page, '3.Lopettaa');
});

// On a phone's narrow terminal an answer wraps, and is erased back over the
// edge: 46 characters, 12 Backspaces and Ctrl-U leave none of it.
test('an answer wider than the terminal is erased across its edge', async () => {
  await page.setViewport({ width: 390, height: 844 });
  await page.goto(server.address);
  const rows = await waitForText(page, '3.Lopettaa');
  const columns = await page.evaluate(() => document.querySelector('.xterm-rows > div').textContent.length);
  assert.ok(columns < 46, `the terminal is ${columns} columns wide`);
  await page.keyboard.type('4'.repeat(46));
  await waitForText(page, '4'.repeat(46 - columns));
  for (let i = 0; i < 12; i += 1) await page.keyboard.press('Backspace');
  await pressWith('Control', 'u');
  await new Promise((resolve) => setTimeout(resolve, 300));
  const mended = await screen(page);
  assert.ok(mended.every((row) => !row.includes('4')), mended.join('\n'));
  assert.deepEqual(mended.slice(0, rows.indexOf('   3.Lopettaa') + 1), rows.slice(0, rows.indexOf('   3.Lopettaa') + 1));
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(server.address);
  await waitForText(page, '3.Lopettaa');
});

// xterm.js draws by Unicode 6's widths, emoji one column: the editor counts
// as the page's terminal draws, so a letter put between two wide signs of
// today's Unicode lands there.
test('the editor counts columns as the page\'s terminal draws them', async () => {
  const rows = await waitForText(page, '3.Lopettaa');
  const answerRow = rows.indexOf('   3.Lopettaa') + 1;
  await page.keyboard.type('a\u26a1\u26a1b');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.type('X');
  await new Promise((resolve) => setTimeout(resolve, 300));
  const shown = await screen(page);
  assert.equal(shown[answerRow], 'a\u26a1X\u26a1b', shown.join('\n'));
  await pressWith('Control', 'u');
  await page.keyboard.press('End');
  await pressWith('Control', 'u');
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal((await screen(page))[answerRow], '');
});

// The same keys in a Linux terminal (tmux) and on the page: the same screen
// after every one of them.
test('the page shows what a Linux terminal shows, key for key', { skip: !nativeBinary }, async () => {
  const socket = `tolvi-page-${process.pid}`;
  const tmux = (...words) => execFileSync('tmux', ['-L', socket, ...words], { encoding: 'utf8' });
  tmux('-f', '/dev/null', 'new-session', '-d', '-x', '80', '-y', '24', `env TERM=xterm ${nativeBinary}`);
  try {
    const shown = () => tmux('capture-pane', '-p').split('\n').slice(0, 24).map((row) => row.trimEnd());
    const settle = () => new Promise((resolve) => setTimeout(resolve, 150));
    // Each key as puppeteer presses it and as tmux sends it.
    const keys = [
      ['2', '2'], ['Enter', 'Enter'], ['x', 'x'], ['x', 'x'], ['Backspace', 'BSpace'],
      ['1', '1'], ['Tab', 'Tab'], ['Backspace', 'BSpace'], ['Enter', 'Enter'], [' ', 'Space'],
      ['1', '1'], ['Enter', 'Enter'], ['0', '0'], ['.', '.'], ['5', '5'], ['Backspace', 'BSpace'],
      ['4', '4'], ['Enter', 'Enter'], ['9', '9'], [' ', 'Space'], ['9', '9'], ['Control+w', 'C-w'],
      ['Control+u', 'C-u'], ['ArrowUp', 'Up'], ['ArrowLeft', 'Left'], ['Home', 'Home'], ['Delete', 'DC'],
      ['End', 'End'], ['Control+u', 'C-u'], ['2', '2'], ['Enter', 'Enter'], ['4', '4'], ['Enter', 'Enter'],
    ];
    // Both fresh: a run's events continue from its earlier games.
    await page.goto(server.address);
    await waitForText(page, '3.Lopettaa');
    await settle();
    assert.deepEqual(await screen(page), shown());
    for (const [pressed, sent] of keys) {
      if (pressed.startsWith('Control+')) {
        await pressWith('Control', pressed.slice(8));
      } else {
        await page.keyboard.press(pressed);
      }
      tmux('send-keys', sent);
      await settle();
      assert.deepEqual(await screen(page), shown(), `after ${pressed}`);
    }
    await page.keyboard.press('x');
    await waitForText(page, '3.Lopettaa');
  } finally {
    tmux('kill-server');
  }
});

test('quitting ends the run, and a key starts a new one', async () => {
  await answer('3');
  await waitForText(page, prompt);
  await page.keyboard.press('q');
  await waitForText(page, 'Peli on päättynyt.');
  await page.keyboard.press('x');
  const rows = await waitForText(page, '3.Lopettaa');
  assert.equal(rows[0], '                Tolvi!');
  assert.equal(await page.evaluate(() => document.getElementById('status').textContent), '');
});
