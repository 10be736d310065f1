// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The game on a page: a terminal of 80 by 24 that behaves as the game does
// in a Linux terminal. Answers are edited on their line and sent with
// Enter; a key wait takes one fresh key; when the game ends, a key starts a
// new run.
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

// The terminal's line discipline, as a Linux terminal's canonical mode:
// typed keys are echoed and edited on the line, and Enter hands the line
// to the reads; during a key wait the next key goes to the wait alone.
const line = {
  editing: [],       // the characters of the line being typed
  lines: [],         // finished lines (and what a wait left), not yet read
  ended: false,      // Ctrl-D on an empty line
  waiting: null,     // the read waiting for a line
  keyWaiting: null,  // the key wait waiting for a key
  running: false,
};

function wakeReader() {
  if (line.waiting && (line.lines.length > 0 || line.ended)) {
    const wake = line.waiting;
    line.waiting = null;
    wake();
  }
}

function typeCharacters(data) {
  // An arrow or a function key means nothing on an answer's line.
  if (data.startsWith('\x1b')) return;
  for (const character of data) {
    if (character === '\r') {
      terminal.write('\r\n');
      line.lines.push(encoder.encode(line.editing.join('') + '\n'));
      line.editing = [];
    } else if (character === '\x7f' || character === '\b') {
      if (line.editing.length > 0) {
        line.editing.pop();
        terminal.write('\b \b');
      }
    } else if (character === '\x04') {
      if (line.editing.length === 0) line.ended = true;
    } else if (character >= ' ' || character === '\t') {
      line.editing.push(character);
      terminal.write(character);
    }
  }
  wakeReader();
}

terminal.onData((data) => {
  if (!line.running) {
    startRun();
    return;
  }
  if (line.keyWaiting) {
    const wake = line.keyWaiting;
    line.keyWaiting = null;
    wake(encoder.encode(data));
    return;
  }
  typeCharacters(data);
});

// Takes up to size bytes of the finished lines.
function takeFromLines(size) {
  const first = line.lines[0];
  if (first.length <= size) {
    line.lines.shift();
    return first;
  }
  line.lines[0] = first.subarray(size);
  return first.subarray(0, size);
}

const host = {
  inputIsTerminal: () => true,
  outputIsTerminal: () => true,
  async read(size) {
    while (line.lines.length === 0 && !line.ended) {
      await new Promise((resolve) => { line.waiting = resolve; });
    }
    if (line.lines.length === 0) return new Uint8Array(0);
    return takeFromLines(size);
  },
  async write(bytes) {
    await new Promise((resolve) => terminal.write(bytes, resolve));
    return bytes.length;
  },
  // At a key wait, what was typed goes to the reads that follow, as a
  // terminal leaving its line mode hands over the line being typed.
  takeTyped(size) {
    if (line.editing.length > 0) {
      line.lines.push(encoder.encode(line.editing.join('')));
      line.editing = [];
    }
    return line.lines.length > 0 ? takeFromLines(size) : new Uint8Array(0);
  },
  waitForKey: (size) => new Promise((resolve) => {
    line.keyWaiting = (bytes) => resolve(bytes.subarray(0, size));
  }),
  // Ends the run, saying why.
  fail(message) {
    terminal.write('\r\n' + message + '\r\n');
    ended();
    return new Promise(() => {});
  },
};

function ended() {
  line.running = false;
  status.textContent = 'Peli on päättynyt. Aloita uusi painamalla mitä tahansa näppäintä.';
  terminal.write('\r\n\r\nPeli on päättynyt. Aloita uusi painamalla mitä tahansa näppäintä.');
}

function startRun() {
  line.editing = [];
  line.lines = [];
  line.ended = false;
  line.running = true;
  status.textContent = '';
  terminal.reset();
  terminal.focus();
  Tolvi({ tolviHost: host, noInitialRun: true })
    .then((game) => game.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }))
    .then(ended);
}

startRun();
