// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Run by Node.js (node tolvi.js < script), the game plays its pipe form on
// Node's standard streams: the same bytes as the Linux binary.
if (typeof process === 'object' && typeof require === 'function' && require.main === module) {
  const fs = require('fs');
  const path = require('path');

  const chunks = [];
  let ended = false;
  let wake = null;
  process.stdin.on('data', (chunk) => {
    chunks.push(chunk);
    if (wake) wake();
  });
  process.stdin.on('end', () => {
    ended = true;
    if (wake) wake();
  });
  process.stdin.on('error', () => {
    ended = true;
    if (wake) wake();
  });

  const host = {
    inputIsTerminal: () => false,
    outputIsTerminal: () => false,
    async read(size) {
      while (chunks.length === 0 && !ended) {
        await new Promise((resolve) => { wake = resolve; });
        wake = null;
      }
      if (chunks.length === 0) return new Uint8Array(0);
      const first = chunks[0];
      if (first.length <= size) {
        chunks.shift();
        return first;
      }
      chunks[0] = first.subarray(size);
      return first.subarray(0, size);
    },
    write(bytes) {
      return new Promise((resolve) => {
        process.stdout.write(bytes, (error) => resolve(error ? -1 : bytes.length));
      });
    },
    takeTyped: () => new Uint8Array(0),
    waitForKey: async () => new Uint8Array(0),
    // Ends the run: the game says why, and its status is 1.
    fail(message) {
      process.stderr.write(message + '\n', () => process.exit(1));
      return new Promise(() => {});
    },
  };
  process.stdout.on('error', () => {});

  // Node's own fetch cannot load a file next to the script: hand the
  // module its code instead.
  Tolvi({
    wasmBinary: fs.readFileSync(path.join(__dirname, 'tolvi.wasm')),
    tolviHost: host,
    noInitialRun: true,
  })
    .then((game) => game.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true }))
    .then((status) => process.exit(status));
}
