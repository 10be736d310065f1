// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// The game on a page: a terminal that behaves as the game does in a Linux
// terminal, the same line editor taking the same keys; a key wait takes one
// fresh key; when the game ends, a key starts a new run.
'use strict';

const encoder = new TextEncoder();
const box = document.getElementById('terminal');
const keypad = document.getElementById('keypad');
// The terminal's text is 16px, and as small as 14px where a short screen
// with a tall font (Noto's, say) has no room for the fewest rows.
const fontSize = 16;
const smallestFontSize = 14;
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

// The page speaks each screen itself (see below): xterm.js's own live
// region would say it again, later, and in English when a screen is long.
const xtermLiveRegion = box.querySelector('.live-region');
if (xtermLiveRegion) {
  xtermLiveRegion.removeAttribute('aria-live');
  xtermLiveRegion.setAttribute('aria-hidden', 'true');
}

// The size of a character cell as the terminal draws it, in whatever
// monospace font the browser has picked: measured on the terminal itself.
function cellSize() {
  const drawn = document.querySelector('.xterm-screen').getBoundingClientRect();
  return { width: drawn.width / terminal.cols, height: drawn.height / terminal.rows, rowsHeight: drawn.height };
}

// The game's screens need at most this many rows, wrapped to the narrowest
// terminal; fewer rows scroll the top of a long screen away, never the
// prompt.
const fewestRows = 14;

// As many columns as the room for the terminal has, at most the 80 of the
// game's screens, and as many rows, at most 24: the keypad stands under the
// terminal on a tall screen and beside it on a wide or short one, so the
// prompt, the answer and Enter are in view together. The room is what the
// page's other parts leave, as laid out in the browser's own fonts.
function fit(resized = false) {
  const view = document.documentElement;
  const keypadShown = !keypad.hidden;
  const beside = keypadShown && view.clientWidth > view.clientHeight;
  document.body.classList.toggle('keypad-beside', beside);
  const cell = cellSize();
  const main = document.querySelector('main');
  const page = main.getBoundingClientRect();
  const terminalBox = box.getBoundingClientRect();
  const keypadBox = keypadShown ? keypad.getBoundingClientRect() : { width: 0, height: 0 };
  const gap = 16;
  // Beside the keypad, the terminal's row of the grid is as tall as the
  // taller of the two.
  const besides = beside
    ? page.height - Math.max(terminalBox.height, keypadBox.height) + terminalBox.height
    : page.height;
  const heightLeft = view.clientHeight - (besides - cell.rowsHeight);
  const across = (element) => {
    const style = getComputedStyle(element);
    return parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
  };
  const widthLeft = view.clientWidth - across(main) - across(box) - (beside ? keypadBox.width + gap : 0);
  // The text as large as the room allows, from 14px to 16px: a cell grows
  // with the text's size.
  const size = terminal.options.fontSize;
  const fitting = Math.floor((size * heightLeft) / (fewestRows * cell.height));
  const wantedSize = Math.max(smallestFontSize, Math.min(fontSize, fitting));
  if (wantedSize !== size && !resized) {
    terminal.options.fontSize = wantedSize;
    fit(true);
    return;
  }
  const cols = Math.max(20, Math.min(80, Math.floor(widthLeft / cell.width)));
  const rows = Math.max(fewestRows, Math.min(24, Math.floor(heightLeft / cell.height)));
  if (cols === terminal.cols && rows === terminal.rows) return;
  const narrowedOrWidened = cols !== terminal.cols;
  terminal.resize(cols, rows);
  // The game's lines were wrapped for the old width: wrapped again, whole
  // words still (a phone turned mid-game).
  if (narrowedOrWidened) drawAgain();
}

const status = document.getElementById('status');

// ---- Keys ------------------------------------------------------------

// The keys as typed, for the game's own line editor: it echoes them, mends
// the line with Backspace, Ctrl-U and Ctrl-Backspace, and hands it over
// with Enter, as in a Linux terminal. A paste is kept whole, however long.
// Nothing typed ends the input: the game ends only by its own quit.
const keys = {
  queue: [],       // what was typed and not yet taken, in pieces
  waiting: null,   // a read or a key wait waiting for a key
  running: false,
  gameUnderWay: false,
  redrawn: false,  // the screen was drawn again under an answer being edited
};

// What a read gives when the screen was drawn again: the game asks the
// line editor to show its answer again, then reads on.
const interruption = { interrupted: true };

function wakeTheGame() {
  if (keys.waiting) {
    const wake = keys.waiting;
    keys.waiting = null;
    wake();
  }
}

function typed(bytes) {
  // An empty paste (an image on the clipboard) types nothing; to the game
  // an empty read would be the end of its input.
  if (bytes.length === 0) return;
  keys.queue.push(bytes);
  wakeTheGame();
}

terminal.onData((data) => {
  if (data.length === 0) return;
  if (!keys.running) {
    startRun();
    return;
  }
  typed(encoder.encode(data));
});

// The browser's paste keys paste, as in any text field: Ctrl-V (with Shift
// too), Shift-Insert and Cmd-V go to the browser, whose paste xterm.js
// types in, instead of reaching the game as Ctrl-V.
terminal.attachCustomKeyEventHandler((event) => {
  const letterV = event.key === 'v' || event.key === 'V';
  const paste = (letterV && (event.ctrlKey || event.metaKey) && !event.altKey) ||
    (event.key === 'Insert' && event.shiftKey && !event.ctrlKey);
  return !paste;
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

// The next keys typed; a read of an answer is ended early by the screen
// drawn again under it.
async function nextKeys(size, { forAnswer = false } = {}) {
  if (keys.queue.length === 0) announce();
  while (keys.queue.length === 0) {
    if (forAnswer && keys.redrawn) return interruption;
    await new Promise((resolve) => { keys.waiting = resolve; });
  }
  return take(size);
}

// A game in play is not thrown away by a reload or a closed tab unasked.
window.addEventListener('beforeunload', (event) => {
  if (keys.gameUnderWay) {
    event.preventDefault();
    event.returnValue = '';
  }
});

// On a touch screen, a keypad of what the answers need, feeding the same
// line editor as typed keys; the system keyboard stays a tap away.
if (window.matchMedia('(pointer: coarse)').matches) {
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
        startRun({ focus: false });
        return;
      }
      typed(encoder.encode(sends || label));
    });
    keypad.appendChild(button);
  }
  keypad.hidden = false;
}

// ---- The screen ------------------------------------------------------

// What the game writes goes to the terminal as it is, except that where
// the terminal is narrower than the game's lines, its own text is wrapped
// at spaces rather than inside words. The answers the line editor draws are
// left alone: it places them by the terminal's own wrapping.
const screen = {
  decoder: new TextDecoder(),
  written: 0,       // bytes of the game's output so far
  marks: [],        // where answers begin and end in them: [at, begins]
  inAnswer: false,
  column: 0,        // the game's own text's place on its row, up to cols (a full row); -1 not known
  spoken: '',       // the text of the screen not yet announced
  // The screen since its clear, to wrap again at a new width: the game's
  // text as written and the answers as finally shown, [text, isAnswer].
  memory: [],
};

function remember(text, isAnswer) {
  const last = screen.memory[screen.memory.length - 1];
  if (last && last[1] === isAnswer) last[0] += text;
  else if (text) screen.memory.push([text, isAnswer]);
}

// The game's text is remembered from its last clear on.
function rememberGameText(text) {
  const cleared = text.lastIndexOf(clearSequence);
  if (cleared >= 0) screen.memory = [];
  remember(cleared >= 0 ? text.slice(cleared + clearSequence.length) : text, false);
}

// The clear as the game writes it here (platform_clear_sequence in web.cpp).
const clearSequence = '\x1b[H\x1b[2J';

// Wraps the game's text at spaces where a word would cross the terminal's
// edge.
function wrapAtSpaces(text) {
  const cols = terminal.cols;
  let out = '';
  let spaces = '';
  let at = 0;
  while (at < text.length) {
    if (text.startsWith(clearSequence, at)) {
      out += spaces + clearSequence;
      spaces = '';
      screen.column = 0;
      screen.spoken = '';
      at += clearSequence.length;
      continue;
    }
    const c = text[at];
    if (c === ' ' && screen.column >= 0) {
      spaces += c;
      at += 1;
      continue;
    }
    if (c === '\n') {
      // Blanks that would run over the edge would make a row of their own.
      if (screen.column >= 0 && screen.column + spaces.length > cols) spaces = '';
      out += spaces + c;
      spaces = '';
      screen.column = 0;
      screen.spoken += c;
      at += 1;
      continue;
    }
    if (c < ' ' || c === '\x7f') {
      // Anything else that moves the cursor: the row's column is not known
      // until the next line.
      out += spaces + c;
      spaces = '';
      if (c !== '\x07') screen.column = -1;
      at += 1;
      continue;
    }
    let end = at;
    while (end < text.length && text[end] > ' ' && text[end] !== '\x7f') end += 1;
    const word = text.slice(at, end);
    const width = [...word].length;
    if (screen.column >= 0) {
      if (screen.column > 0 && screen.column + spaces.length + width > cols && width <= cols) {
        out += '\n';
        screen.spoken += ' ';
        screen.column = 0;
        spaces = '';
      }
      // A row filled to its last column is still this row's until the
      // next character: the break before a following word is ours.
      const reach = screen.column + spaces.length + width;
      screen.column = reach <= cols ? reach : ((reach - 1) % cols) + 1;
    }
    out += spaces + word;
    screen.spoken += spaces + word;
    spaces = '';
    at = end;
  }
  return out + spaces;
}

// An answer's text goes as it is, placed by the terminal's own wrapping.
function answerText(text) {
  if (text.length > 0) screen.column = text.endsWith('\n') ? 0 : -1;
  return text;
}

// The game's output, split where answers begin and end.
function show(bytes) {
  let from = 0;
  let out = '';
  while (from < bytes.length) {
    passMarks(screen.written + from);
    const nextMark = screen.marks.length > 0 ? screen.marks[0][0] - screen.written : bytes.length;
    const to = Math.min(bytes.length, nextMark);
    const text = screen.decoder.decode(bytes.subarray(from, to), { stream: true });
    if (screen.inAnswer) {
      out += answerText(text);
    } else {
      rememberGameText(text);
      out += wrapAtSpaces(text);
    }
    from = to;
  }
  screen.written += bytes.length;
  // An answer that begins here is the editor's from now on.
  passMarks(screen.written);
  return out;
}

// An answer as finally shown comes whole, in a piece of its own.
const answerDecoder = new TextDecoder();

// Takes the marks the bytes written have reached.
function passMarks(written) {
  while (screen.marks.length > 0 && screen.marks[0][0] <= written) {
    const [, begins, shown] = screen.marks.shift();
    screen.inAnswer = begins;
    if (!begins) remember(answerDecoder.decode(shown), true);
  }
}

// The page's own words, wrapped as the game's are.
function say(text) {
  rememberGameText(text);
  terminal.write(wrapAtSpaces(text));
}

// The screen again at the terminal's new width, wrapped anew. An answer
// being edited is shown again by the line editor, which the read it waits
// in is woken to do.
function drawAgain() {
  const unspoken = screen.spoken;
  screen.column = 0;
  let out = clearSequence;
  for (const [text, isAnswer] of screen.memory) out += isAnswer ? answerText(text) : wrapAtSpaces(text);
  screen.spoken = unspoken;
  terminal.write(out);
  if (screen.inAnswer) {
    keys.redrawn = true;
    wakeTheGame();
  }
}

// A screen reader hears each screen once, as soon as the game waits on it:
// what it added since the last time, in the page's own live region.
const spoken = document.getElementById('spoken');
function announce() {
  const text = screen.spoken.trim();
  screen.spoken = '';
  if (text) spoken.textContent = text;
}

// ---- The game --------------------------------------------------------

const host = {
  inputIsTerminal: () => true,
  outputIsTerminal: () => true,
  // For the line editor, which moves over answers wider than a row.
  columns: () => terminal.cols,
  read: (size) => nextKeys(size, { forAnswer: true }),
  // Whether the screen was drawn again, once.
  screenRedrawn() {
    const redrawn = keys.redrawn;
    keys.redrawn = false;
    return redrawn;
  },
  async write(bytes) {
    const text = show(bytes);
    await new Promise((resolve) => terminal.write(text, resolve));
    return bytes.length;
  },
  // Where the line editor's answer begins and ends, in bytes written.
  answerMark(at, begins, shown) { screen.marks.push([at, begins, shown]); },
  gameUnderWay(underWay) { keys.gameUnderWay = underWay; },
  // What was typed before a key wait, for the reads after it.
  takeTyped: (size) => (keys.queue.length > 0 ? take(size) : new Uint8Array(0)),
  // The keys that end a wait; what does not fit stays for the reads.
  waitForKey: (size) => nextKeys(size),
  // Ends the run, saying why.
  fail(message) {
    say('\n' + message + '\n');
    ended();
    return new Promise(() => {});
  },
};

function ended() {
  keys.running = false;
  keys.gameUnderWay = false;
  // The terminal's own text reaches a screen reader; the status line only
  // says it where the terminal is not read.
  say('\n\nPeli on päättynyt. Aloita uusi painamalla mitä tahansa näppäintä.');
  announce();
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

// Why the game cannot start, said once, in the player's words; how to
// serve the page is for its developer, in the console. A key tries again
// where that can work: the module is fetched anew, but a script that did
// not load is not loaded again without a reload.
function cannotStart(error, { retry = true } = {}) {
  keys.running = false;
  const fromDisk = location.protocol === 'file:';
  console.info(fromDisk
    ? 'Tolvi!: the page must come from a web server: scripts/web serves it at http://localhost:8000/'
    : `Tolvi!: the game could not be loaded (${error}); is tolvi.wasm beside the page?`);
  const message = fromDisk
    ? 'Sivu on avattu tiedostona, eikä selain lataa peliä tiedostosta: avaa se verkko-osoitteesta.'
    : `Peliä ei saatu ladattua. Tarkista verkkoyhteys ja lataa sivu uudelleen${retry ? ', tai yritä uudelleen painamalla mitä tahansa näppäintä' : ''}.`;
  say(`\n${message}\n`);
  announce();
}

function startRun({ focus = true } = {}) {
  keys.queue = [];
  keys.running = true;
  status.textContent = '';
  // The loading words gone, their room is the terminal's.
  fit();
  terminal.reset();
  screen.column = 0;
  screen.marks = [];
  screen.memory = [];
  screen.inAnswer = false;
  keys.redrawn = false;
  screen.written = 0;
  if (focus) terminal.focus();
  if (typeof Tolvi !== 'function') {
    cannotStart('tolvi.js did not load', { retry: false });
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

fit();
window.addEventListener('resize', () => fit());
startRun();

// Once loaded, the page plays offline: its files are kept by a service
// worker, for later visits and for runs with the network gone. It is
// started once the game is, so that it does not slow the first menu.
if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  compiledModule()
    .then(() => navigator.serviceWorker.register('sw.js'))
    .catch(() => {});
}
