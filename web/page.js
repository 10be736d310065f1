// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The game on a page: a terminal of 80 by 24 that behaves as the game does
// in a Linux terminal, the same line editor taking the same keys; a key
// wait takes one fresh key; when the game ends, a key starts a new run.
'use strict';

const encoder = new TextEncoder();
const terminal = new Terminal({
  cols: 80,
  rows: 24,
  convertEol: true,
  screenReaderMode: true,
  cursorBlink: true,
  scrollback: 0,
  fontFamily: 'monospace',
});
terminal.open(document.getElementById('terminal'));
terminal.focus();
// On a touch screen a tap brings up the on-screen keyboard.
document.getElementById('terminal').addEventListener('click', () => terminal.focus());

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

const host = {
  inputIsTerminal: () => true,
  outputIsTerminal: () => true,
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
  status.textContent = 'Peli on päättynyt. Aloita uusi painamalla mitä tahansa näppäintä.';
  terminal.write('\r\n\r\nPeli on päättynyt. Aloita uusi painamalla mitä tahansa näppäintä.');
}

function startRun() {
  keys.queue = [];
  keys.running = true;
  status.textContent = '';
  terminal.reset();
  terminal.focus();
  Tolvi({ tolviHost: host, noInitialRun: true })
    .then((game) => game.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }))
    .then(ended);
}

startRun();
