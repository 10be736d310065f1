#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
"""Serves the page's folder on this machine only, with Python's own
http.server: python3 serve.py FOLDER PORT (0 for any free port).

Only what a static host must do, done right: GET and HEAD, the right type
for each of the page's files, validators so the files are cached and
checked, a Content-Security-Policy, nothing outside the folder (links
included), and 400 for a URL that cannot be read, with the server staying
up."""

import errno
import http.server
import os
import re
import sys
import urllib.parse

# The same policy as the page's own meta element.
POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
          "img-src 'self'; connect-src 'self'; worker-src 'self'; manifest-src 'self'; object-src 'none'; "
          "base-uri 'none'; form-action 'none'; frame-ancestors 'none'")

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
}

BAD_ESCAPE = re.compile(r"%(?![0-9A-Fa-f]{2})")


def serve(folder, port):
    root = os.path.realpath(folder)

    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def send_error(self, code, message=None, explain=None):
            # Plain text, not the server's page of HTML.
            self.send_response(code, message)
            body = f"{code} {self.responses.get(code, ('',))[0]}\n".encode()
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            if code == 405:
                self.send_header("Allow", "GET, HEAD")
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(body)

        def end_headers(self):
            self.send_header("Content-Security-Policy", POLICY)
            self.send_header("X-Content-Type-Options", "nosniff")
            # Kept, but asked about each time: a new release is seen at once.
            self.send_header("Cache-Control", "no-cache")
            super().end_headers()

        def readable_path(self):
            path = urllib.parse.urlsplit(self.path).path
            if BAD_ESCAPE.search(path):
                return None
            try:
                urllib.parse.unquote(path, errors="strict")
            except UnicodeDecodeError:
                return None
            return path

        def send_head(self):
            if self.readable_path() is None:
                self.send_error(400)
                return None
            file = self.translate_path(self.path)
            if os.path.isdir(file):
                file = os.path.join(file, "index.html")
            real = os.path.realpath(file)
            # Nothing outside the folder, whatever a link inside points to.
            if os.path.commonpath([root, real]) != root or not os.path.isfile(real):
                self.send_error(404)
                return None
            return super().send_head()

        def list_directory(self, path):
            self.send_error(404)
            return None

        def not_allowed(self):
            self.send_error(405)

        do_POST = do_PUT = do_DELETE = do_PATCH = do_OPTIONS = do_TRACE = do_CONNECT = not_allowed

        def log_message(self, format, *args):  # pylint: disable=redefined-builtin
            pass

    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            sys.exit(f"tolvi: port {port} is in use: choose another with PORT=, as in PORT=8080 scripts/web")
        raise
    print(f"Tolvi! at http://localhost:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    port = sys.argv[2] if len(sys.argv) > 2 else "8000"
    if not port.isdigit() or int(port) > 65535:
        sys.exit(f"tolvi: PORT={port} is not a port number: give one from 1 to 65535, as in PORT=8080 scripts/web")
    serve(folder, int(port))


if __name__ == "__main__":
    main()
