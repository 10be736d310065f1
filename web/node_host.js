// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Run by Node.js (node tolvi.js < script), the game plays its pipe form on
// Node's standard streams: the same bytes as the Linux binary.
if (typeof process === 'object' && typeof require === 'function' && require.main === module) {
  const fs = require('fs');
  const path = require('path');

  // A stream's failure in the words of the system's strerror, as the
  // native game says it.
  const reasons = {
    EISDIR: 'Is a directory',
    ENOSPC: 'No space left on device',
    EFBIG: 'File too large',
    EPIPE: 'Broken pipe',
    EIO: 'Input/output error',
    EBADF: 'Bad file descriptor',
    EACCES: 'Permission denied',
    EINVAL: 'Invalid argument',
    ENXIO: 'No such device or address',
    ECONNRESET: 'Connection reset by peer',
    EDQUOT: 'Disk quota exceeded',
  };
  const reason = (error) => reasons[error.code] || error.message;

  const chunks = [];
  let ended = false;
  let readError = null;
  let wake = null;
  // Node.js ends a directory's stream as if it were empty, and waits for
  // ever on a socket that only listens: read those as the system reads
  // them. A socket's first read is made here, as the native game makes it,
  // and what it brings is the first of the input.
  try {
    const input = fs.fstatSync(0);
    if (input.isDirectory()) readError = { code: 'EISDIR' };
    if (input.isSocket()) {
      const first = Buffer.alloc(65536);
      const got = fs.readSync(0, first, 0, first.length, null);
      if (got > 0) chunks.push(first.subarray(0, got));
    }
  } catch (error) {
    if (error.code !== 'EAGAIN') readError = error;
  }
  if (!readError) {
    process.stdin.on('data', (chunk) => {
      chunks.push(chunk);
      if (wake) wake();
    });
    process.stdin.on('end', () => {
      ended = true;
      if (wake) wake();
    });
    process.stdin.on('error', (error) => {
      readError = error;
      if (wake) wake();
    });
  }

  const host = {
    inputIsTerminal: () => false,
    outputIsTerminal: () => false,
    lastError: '',
    async read(size) {
      while (chunks.length === 0 && !ended && !readError) {
        await new Promise((resolve) => { wake = resolve; });
        wake = null;
      }
      if (chunks.length === 0 && readError) {
        host.lastError = reason(readError);
        return null;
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
        process.stdout.write(bytes, (error) => {
          if (error) host.lastError = reason(error);
          resolve(error ? -1 : bytes.length);
        });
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
