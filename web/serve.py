#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
"""Serves the page's folder with Python's own http.server:
python3 serve.py FOLDER PORT [HOST] (port 0 for any free port; HOST
127.0.0.1 unless given, so only this machine can reach it).

Only what a static host must do, done right: GET and HEAD, the right type
for each of the page's files, the gzip copy beside a file where the request
accepts it, validators so the files are cached and checked, a
Content-Security-Policy, nothing outside the folder (links included), 400
for an address that cannot be read, every request line answered by the
standard (400, 414 or 505 where it cannot be served), connections that idle
or crawl closed after 30 seconds, and the server staying up through all of
it: no request ends in a traceback, and a kind of failure is logged once."""

import email.utils
import errno
import fcntl
import http.server
import ipaddress
import os
import re
import socket
import struct
import sys
import threading
import time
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

# A request not read and answered in this time is cut off, and a
# connection that sends nothing for this long is closed (the tests set
# TOLVI_SERVE_IDLE_SECONDS to wait less).
IDLE_SECONDS = float(os.environ.get("TOLVI_SERVE_IDLE_SECONDS", "30"))
# Connections served at once; more wait in the listen queue, which holds a
# burst, instead of taking the last of the server's open files.
MOST_CONNECTIONS = 256
LISTEN_QUEUE = 1024

EXAMPLE = "as in PORT=8080 scripts/web"


def accepts_gzip(header):
    """Whether an Accept-Encoding header takes gzip (and not with q=0)."""
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        if name.strip().lower() in ("gzip", "*"):
            quality = params.strip().lower()
            return not re.fullmatch(r"q\s*=\s*0(\.0*)?", quality)
    return False


def make_handler(root):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
        # The socket's timeout: an idle or a slow connection is let go.
        timeout = IDLE_SECONDS
        protocol_version = "HTTP/1.1"

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def send_error(self, code, message=None, explain=None):
            # Plain text, not the server's page of HTML. A request the server
            # could not read ends its connection, and the client is told so,
            # or it would send its next request down a closing socket. A
            # request line whose version could not be read is answered in
            # HTTP/1.1 all the same (not in 0.9's way, without a status).
            if self.request_version == "HTTP/0.9":
                self.request_version = self.protocol_version
            self.send_response(code, message)
            body = f"{code} {self.responses.get(code, ('',))[0]}\n".encode()
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            if code >= 400 and code != 404:
                self.send_header("Connection", "close")
            if code == 405:
                self.send_header("Allow", "GET, HEAD")
            self.end_headers()
            if self.command != "HEAD" and code >= 200 and code not in (204, 304):
                self.wfile.write(body)

        def end_headers(self):
            # The policy governs documents and workers, which are all it is
            # sent with: on every file it would be a tenth of the visit. (A
            # request line that could not be read has no path.)
            if getattr(self, "path", None) is not None and self.is_document():
                self.send_header("Content-Security-Policy", POLICY)
            self.send_header("X-Content-Type-Options", "nosniff")
            # Kept, but asked about each time: a new release is seen at once.
            self.send_header("Cache-Control", "no-cache")
            super().end_headers()

        def is_document(self):
            path = urllib.parse.urlsplit(self.path).path
            return path.endswith(("/", ".html", "sw.js")) or "." not in path.rsplit("/", 1)[-1]

        def readable_path(self):
            """The address's path, or None where it cannot name a file."""
            path = urllib.parse.urlsplit(self.path).path
            if BAD_ESCAPE.search(path):
                return None
            try:
                decoded = urllib.parse.unquote(path, errors="strict")
            except UnicodeDecodeError:
                return None
            # A NUL or any other control character names no file.
            if any(ord(c) < 0x20 for c in decoded):
                return None
            return decoded

        def file_to_send(self):
            """The file the address names inside the folder, or None."""
            file = self.translate_path(self.path)
            if os.path.isdir(file):
                file = os.path.join(file, "index.html")
            real = os.path.realpath(file)
            # Nothing outside the folder, whatever a link inside points to;
            # the gzip copies are the files' own, never asked for by name.
            if os.path.commonpath([root, real]) != root or not os.path.isfile(real) or real.endswith(".gz"):
                return None
            return real

        def parse_request(self):
            """The request line and headers as the standard has them, or an
            answer that ends the connection: 505 for a version other than
            HTTP/1.0 and 1.1 (0.9 too), 400 for a request target that is not
            ASCII, for HTTP/1.1 without exactly one Host, and for a body,
            which a GET or HEAD has no use for and which would otherwise be
            read as the next request."""
            if len(self.raw_requestline.rstrip(b"\r\n").split()) == 2:
                # HTTP/0.9's two words, which Python would answer after
                # waiting for headers that never come.
                self.command, self.request_version = None, self.default_request_version
                self.requestline = str(self.raw_requestline, "iso-8859-1").rstrip("\r\n")
                self.close_connection = True
                self.send_error(505)
                return False
            if not super().parse_request():
                return False
            if not self.path.isascii():
                self.send_error(400)
                return False
            if self.request_version == "HTTP/1.1" and len(self.headers.get_all("Host", [])) != 1:
                self.send_error(400)
                return False
            length = self.headers.get("Content-Length", "0").strip()
            if self.headers.get("Transfer-Encoding") is not None or length not in ("", "0"):
                self.send_error(400)
                return False
            return True

        def send_head(self):
            if self.readable_path() is None:
                self.send_error(400)
                return None
            real = self.file_to_send()
            if real is None:
                self.send_error(404)
                return None
            compressed = real + ".gz"
            gzipped = accepts_gzip(self.headers.get("Accept-Encoding")) and os.path.isfile(compressed)
            try:
                body = open(compressed if gzipped else real, "rb")  # pylint: disable=consider-using-with
            except OSError:
                self.send_error(404)
                return None
            try:
                # The copy is made with its file: the file's time is theirs.
                modified = int(os.stat(real).st_mtime)
                since = self.headers.get("If-Modified-Since")
                if since and not self.headers.get("If-None-Match"):
                    try:
                        when = email.utils.parsedate_to_datetime(since).timestamp()
                    except (TypeError, ValueError, IndexError, OverflowError):
                        when = None
                    if when is not None and modified <= when:
                        self.send_response(304)
                        self.send_header("Vary", "Accept-Encoding")
                        self.end_headers()
                        body.close()
                        return None
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(real))
                self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
                self.send_header("Last-Modified", self.date_time_string(modified))
                self.send_header("Vary", "Accept-Encoding")
                if gzipped:
                    self.send_header("Content-Encoding", "gzip")
                self.end_headers()
                return body
            except Exception:
                body.close()
                raise

        def handle_one_request(self):
            # A request is read and answered within the time, however slowly
            # it trickles in or is taken.
            timer = threading.Timer(IDLE_SECONDS, self.cut_off)
            timer.daemon = True
            timer.start()
            try:
                super().handle_one_request()
            finally:
                timer.cancel()

        def cut_off(self):
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

        def list_directory(self, path):
            self.send_error(404)
            return None

        def not_allowed(self):
            self.send_error(405)

        do_POST = do_PUT = do_DELETE = do_PATCH = do_OPTIONS = do_TRACE = do_CONNECT = not_allowed

        def log_message(self, format, *args):  # pylint: disable=redefined-builtin
            pass

    return Handler


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = LISTEN_QUEUE
    daemon_threads = True

    def __init__(self, address, handler, family):
        self.address_family = family
        self.slots = threading.BoundedSemaphore(MOST_CONNECTIONS)
        self.failures_said = set()
        self.said_lock = threading.Lock()
        super().__init__(address, handler)

    def get_request(self):
        try:
            return super().get_request()
        except OSError as error:
            # Out of open files: wait for connections to end rather than
            # spin on the one waiting.
            if error.errno in (errno.EMFILE, errno.ENFILE):
                time.sleep(0.1)
            raise

    def process_request(self, request, client_address):
        # At most so many connections at once: the next waits its turn.
        self.slots.acquire()
        try:
            super().process_request(request, client_address)
        except Exception:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()

    def handle_error(self, request, client_address):
        # A connection that broke off or timed out is the client's business;
        # anything else is one line, never a traceback, and once for each
        # kind of failure, so that no client can fill the log.
        error = sys.exc_info()[1]
        if isinstance(error, (ConnectionError, TimeoutError, socket.timeout)):
            return
        kind = type(error).__name__
        with self.said_lock:
            if kind in self.failures_said:
                return
            self.failures_said.add(kind)
        print(f"tolvi: a request from {client_address[0]} failed: {error!r} (said once for its kind)",
              file=sys.stderr, flush=True)


def url(address, port):
    shown = f"[{address}]" if ":" in address else address
    return f"http://{shown}:{port}/"


def interface_addresses(family):
    """This machine's own addresses on its network interfaces (not
    loopback): what a phone on the same network can open."""
    found = []
    if family == socket.AF_INET:
        # Each interface's address, as Linux's SIOCGIFADDR gives it.
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
            for _, name in socket.if_nameindex():
                try:
                    answer = fcntl.ioctl(probe.fileno(), 0x8915, struct.pack("256s", name[:15].encode()))
                except OSError:
                    continue
                found.append(socket.inet_ntoa(answer[20:24]))
    elif os.path.exists("/proc/net/if_inet6"):
        # Linux's list of IPv6 addresses: the global ones.
        with open("/proc/net/if_inet6", encoding="ascii") as table:
            for line in table:
                fields = line.split()
                if len(fields) >= 4 and fields[3] == "00":
                    found.append(str(ipaddress.ip_address(int(fields[0], 16))))
    if not found:
        # Elsewhere, the address the system would send from: no packet
        # leaves for it.
        try:
            with socket.socket(family, socket.SOCK_DGRAM) as probe:
                probe.connect(("192.0.2.1", 9) if family == socket.AF_INET else ("2001:db8::1", 9))
                found.append(probe.getsockname()[0])
        except OSError:
            pass
    return [address for address in dict.fromkeys(found) if not ipaddress.ip_address(address).is_loopback]


def where_and_who(bound, port, family):
    """The addresses to open, and who can open them, for the address the
    server is bound to."""
    address = ipaddress.ip_address(bound)
    if address.is_loopback:
        # localhost names 127.0.0.1 and ::1; another loopback address is
        # opened only by its own spelling.
        shown = f"http://localhost:{port}/" if str(address) in ("127.0.0.1", "::1") else url(bound, port)
        return f"{shown} (only this machine can open it)"
    if address.is_unspecified:
        own = interface_addresses(family)
        if family == socket.AF_INET6:
            own += interface_addresses(socket.AF_INET)
        others = " and ".join(url(each, port) for each in own)
        if not others:
            return f"http://localhost:{port}/ (this machine has no other address to be opened at)"
        return f"http://localhost:{port}/ here, and {others} from other machines on its networks"
    return f"{url(bound, port)} (any machine that can reach {bound} can open it)"


def listen(host, port):
    try:
        found = socket.getaddrinfo(host, port, type=socket.SOCK_STREAM, flags=socket.AI_PASSIVE)
    except (socket.gaierror, UnicodeError):
        sys.exit(f"tolvi: HOST={host} is no address of this machine: give one, as in HOST=0.0.0.0 scripts/web")
    family, _, _, _, address = found[0]
    try:
        return Server(address[:2], make_handler(listen.root), family)
    except OverflowError:
        sys.exit(f"tolvi: PORT={port} is not a port number: give one from 1 to 65535, {EXAMPLE}")
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            sys.exit(f"tolvi: port {port} is in use: choose another with PORT=, {EXAMPLE}")
        if error.errno == errno.EACCES:
            sys.exit(f"tolvi: port {port} is kept for the system: choose one from 1024 up with PORT=, {EXAMPLE}")
        if error.errno in (errno.EADDRNOTAVAIL, errno.EAFNOSUPPORT):
            sys.exit(f"tolvi: HOST={host} is no address of this machine: give one, as in HOST=0.0.0.0 scripts/web")
        sys.exit(f"tolvi: cannot listen on {host} port {port} ({error.strerror}): change HOST= or PORT=")


def serve(folder, port, host):
    listen.root = os.path.realpath(folder)
    server = listen(host, port)
    print(f"Tolvi! at {where_and_who(server.server_address[0], server.server_address[1], server.address_family)}",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


def port_of(text):
    """The port a PORT= setting names, in ASCII digits only; None if none."""
    if not (text.isascii() and text.isdigit()) or int(text) > 65535:
        return None
    return int(text)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    port = sys.argv[2] if len(sys.argv) > 2 else "8000"
    host = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else "127.0.0.1"
    if port_of(port) is None:
        sys.exit(f"tolvi: PORT={port} is not a port number: give one from 1 to 65535, {EXAMPLE}")
    serve(folder, port_of(port), host)


if __name__ == "__main__":
    main()
