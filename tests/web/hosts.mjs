// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
// Static hosts that are not ours, each serving a folder with the site under
// /tolvi/ as the README tells a host to: Python's own http.server as it
// comes, nginx and busybox httpd with the README's own lines, read from it,
// so that the lines a host is given are the lines tested.
import { spawn } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// The README's block that begins with the line, as a host would copy it.
function readmeBlock(firstLine) {
  const lines = readFileSync(path.join(root, 'README.md'), 'utf8').split('\n');
  const start = lines.findIndex((line) => line.trim() === firstLine);
  if (start < 0) throw new Error(`README.md has no line "${firstLine}"`);
  const indent = lines[start].length - lines[start].trimStart().length;
  const block = [];
  for (let at = start; at < lines.length && lines[at].trim() !== ''; ++at) {
    block.push(lines[at].slice(indent));
  }
  return block.join('\n');
}

// A port no one listens on now, for a server that cannot pick its own.
async function freePort() {
  const probe = net.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return port;
}

// Resolves once something answers on the port.
async function listening(port, child, name) {
  let said = '';
  let failed = null;
  child.stderr?.on('data', (data) => { said += data; });
  child.on('error', (error) => { failed = error; });
  for (let tries = 0; tries < 200; ++tries) {
    if (failed) throw new Error(`${name} could not be started: ${failed.message}`);
    if (child.exitCode !== null) throw new Error(`${name} ended: ${said}`);
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.destroy(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  throw new Error(`${name} never listened: ${said}`);
}

function started(child, port) {
  return { address: `http://127.0.0.1:${port}/tolvi/`, stop: () => child.kill() };
}

export const hosts = {
  async 'python3 -m http.server'(folder) {
    const port = await freePort();
    const child = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', folder, String(port)],
      { stdio: ['ignore', 'ignore', 'pipe'] });
    await listening(port, child, 'python3 -m http.server');
    return started(child, port);
  },

  async nginx(folder) {
    const port = await freePort();
    const conf = path.join(folder, 'nginx.conf');
    const temp = (name) => `${name}_temp_path ${path.join(folder, name)};`;
    writeFileSync(conf, [
      'daemon off;', 'master_process off;', `pid ${path.join(folder, 'nginx.pid')};`, 'error_log stderr;',
      'events {}',
      'http {',
      '  access_log off;',
      ...['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map(temp),
      `  server { listen 127.0.0.1:${port}; root ${folder};`,
      readmeBlock('location /tolvi/ {'),
      '  }',
      '}',
    ].join('\n'));
    const child = spawn('nginx', ['-e', 'stderr', '-p', folder, '-c', conf], { stdio: ['ignore', 'ignore', 'pipe'] });
    await listening(port, child, 'nginx');
    return started(child, port);
  },

  async 'busybox httpd'(folder) {
    const port = await freePort();
    const conf = path.join(folder, 'httpd.conf');
    writeFileSync(conf, `${readmeBlock('.wasm:application/wasm')}\n`);
    const child = spawn('busybox', ['httpd', '-f', '-p', `127.0.0.1:${port}`, '-h', folder, '-c', conf],
      { stdio: ['ignore', 'ignore', 'pipe'] });
    await listening(port, child, 'busybox httpd');
    return started(child, port);
  },
};
