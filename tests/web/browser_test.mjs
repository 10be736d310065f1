// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The page played as a person plays it, by key presses in a real browser:
// node tests/web/browser_test.mjs build/web/site
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { openBrowser, screen, serve, waitForText } from './page.mjs';

const site = process.argv[2];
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

test('quitting ends the run, and a key starts a new one', async () => {
  await answer('3');
  await waitForText(page, prompt);
  await page.keyboard.press('q');
  await waitForText(page, 'Peli on päättynyt.');
  assert.match(await page.evaluate(() => document.getElementById('status').textContent), /Peli on päättynyt/);
  await page.keyboard.press('x');
  const rows = await waitForText(page, '3.Lopettaa');
  assert.equal(rows[0], '                Tolvi!');
  assert.equal(await page.evaluate(() => document.getElementById('status').textContent), '');
});
