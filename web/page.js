// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The game on a page: a terminal of 80 by 24 that behaves as the game does
// in a Linux terminal, the same line editor taking the same keys; a key
// wait takes one fresh key; when the game ends, a key starts a new run.
'use strict';

const encoder = new TextEncoder();
const box = document.getElementById('terminal');
const fontSize = 16;
const terminal = new Terminal({
  cols: 80,
  rows: 24,
  convertEol: true,
  screenReaderMode: true,
  cursorBlink: true,
  scrollback: 0,
  fontFamily: 'monospace',
  fontSize,
});
terminal.open(box);
terminal.textarea.setAttribute('aria-label', 'Vastauksesi');
terminal.focus();
// On a touch screen a tap brings up the on-screen keyboard.
box.addEventListener('click', () => terminal.focus());

// As many columns as the window has room for, at most the 80 of the game's
// screens; lines longer than that wrap as in any terminal, and the 24 rows
// hold every screen of the game wrapped down to 20 columns.
function fit() {
  const probe = document.createElement('span');
  probe.style.font = `${fontSize}px monospace`;
  probe.style.visibility = 'hidden';
  probe.style.position = 'absolute';
  probe.textContent = 'M'.repeat(40);
  document.body.appendChild(probe);
  const cell = probe.getBoundingClientRect().width / 40;
  probe.remove();
  const padding = 16 + 16;  // the page's and the terminal's own
  const cols = Math.max(20, Math.min(80, Math.floor((document.documentElement.clientWidth - padding) / cell)));
  if (cols !== terminal.cols) terminal.resize(cols, 24);
}
fit();
window.addEventListener('resize', fit);

const status = document.getElementById('status');

// The keys as typed, for the game's own line editor: it echoes them, mends
// the line with Backspace, Ctrl-U and Ctrl-W, and hands it over with
// Enter, as in a Linux terminal. A paste is kept whole, however long.
const keys = {
  queue: [],       // what was typed and not yet taken, in pieces
  waiting: null,   // a read or a key wait waiting for a key
  running: false,
};

function typed(bytes) {
  keys.queue.push(bytes);
  if (keys.waiting) {
    const wake = keys.waiting;
    keys.waiting = null;
    wake();
  }
}

terminal.onData((data) => {
  if (!keys.running) {
    startRun();
    return;
  }
  typed(encoder.encode(data));
});

// Text that comes without a key press (dictation, an emoji or character
// picker) is typed text too. xterm.js takes the text of a key press itself,
// but in screen-reader mode no text that comes alone.
let keyPressed = false;
terminal.textarea.addEventListener('keydown', () => { keyPressed = true; }, true);
terminal.textarea.addEventListener('keyup', () => { keyPressed = false; }, true);
terminal.textarea.addEventListener('input', (event) => {
  if (event.inputType === 'insertText' && event.data && !keyPressed && keys.running) {
    typed(encoder.encode(event.data));
  }
  keyPressed = false;
});

// Takes up to size bytes of what was typed.
function take(size) {
  const first = keys.queue[0];
  if (first.length <= size) {
    keys.queue.shift();
    return first;
  }
  keys.queue[0] = first.subarray(size);
  return first.subarray(0, size);
}

async function nextKeys(size) {
  while (keys.queue.length === 0) {
    await new Promise((resolve) => { keys.waiting = resolve; });
  }
  return take(size);
}

// On a touch screen, a keypad of what the answers need, feeding the same
// line editor as typed keys; the system keyboard stays a tap away.
if (window.matchMedia('(pointer: coarse)').matches) {
  const keypad = document.getElementById('keypad');
  const keysOnPad = [['1'], ['2'], ['3'], ['4'], ['5'], ['6'], ['7'], ['8'], ['9'], ['0'], ['.', 'piste'],
    ['Poista', 'poista merkki', '\x7f', true], ['Enter', 'enter', '\r', true]];
  for (const [label, spoken, sends, wide] of keysOnPad) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    if (spoken) button.setAttribute('aria-label', spoken);
    if (wide) button.className = 'wide';
    // A tap types without taking the focus, so the system keyboard does
    // not come and go.
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('click', () => {
      if (!keys.running) {
        startRun();
        return;
      }
      typed(encoder.encode(sends || label));
    });
    keypad.appendChild(button);
  }
  keypad.hidden = false;
}

const host = {
  inputIsTerminal: () => true,
  outputIsTerminal: () => true,
  // For the line editor, which moves over answers wider than a row.
  columns: () => terminal.cols,
  read: nextKeys,
  async write(bytes) {
    await new Promise((resolve) => terminal.write(bytes, resolve));
    return bytes.length;
  },
  // What was typed before a key wait, for the reads after it.
  takeTyped: (size) => (keys.queue.length > 0 ? take(size) : new Uint8Array(0)),
  // The keys that end a wait; what does not fit stays for the reads.
  waitForKey: nextKeys,
  // Ends the run, saying why.
  fail(message) {
    terminal.write('\r\n' + message + '\r\n');
    ended();
    return new Promise(() => {});
  },
};

function ended() {
  keys.running = false;
  // The terminal's own text reaches a screen reader; the status line only
  // says it where the terminal is not read.
  terminal.write('\r\n\r\nPeli on päättynyt. Aloita uusi painamalla mitä tahansa näppäintä.');
}

// The game's code, fetched and compiled once for the page: every new run
// instantiates it again, with no network.
let compiled = null;

function compiledModule() {
  if (!compiled) {
    compiled = fetch('tolvi.wasm')
      .then((response) => {
        if (!response.ok) throw new Error(`tolvi.wasm: ${response.status}`);
        return response.arrayBuffer();
      })
      .then((code) => WebAssembly.compile(code));
    // A failed load is tried again at the next run.
    compiled.catch(() => { compiled = null; });
  }
  return compiled;
}

// Why the game cannot start, and how to start the page so that it can.
function cannotStart() {
  keys.running = false;
  const opened = location.protocol === 'file:'
    ? 'Sivu on avattu tiedostona, ja selain ei lataa peliä tiedostosta.'
    : 'Pelin ohjelmaa ei saatu ladattua: palvelin ei vastaa tai verkkoyhteys puuttuu.';
  const message = `${opened} Avaa sivu verkkopalvelimelta (esimerkiksi komennolla scripts/web) ja yritä uudelleen painamalla mitä tahansa näppäintä.`;
  status.textContent = message;
  terminal.write(`\r\n${message}\r\n`);
}

function startRun() {
  keys.queue = [];
  keys.running = true;
  status.textContent = '';
  terminal.reset();
  terminal.focus();
  if (typeof Tolvi !== 'function') {
    cannotStart();
    return;
  }
  compiledModule()
    .then((module) => Tolvi({
      tolviHost: host,
      noInitialRun: true,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
        return {};
      },
    }))
    .then((game) => game.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }))
    .then(ended, cannotStart);
}

// Once loaded, the page plays offline: its files are kept by a service
// worker, for later visits and for runs with the network gone.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}

startRun();
