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
standard (400, 414, 431 or 505 where it cannot be served), and the server
staying up through all of it: no request ends in a traceback, and a kind of
failure is logged once.

No client can shut the others out. One thread waits on every connection at
once (selectors), and a request is answered only when its whole head has
arrived, so a connection that sends slowly or not at all holds no more than
its few kilobytes: it is closed when it has sent nothing for a few seconds
or its head is not whole within twice that, and when the open files run
short the connection that has waited longest for its head makes room."""

import email.utils
import errno
import fcntl
import http.server
import io
import ipaddress
import os
import re
import resource
import selectors
import socket
import struct
import sys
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

# A connection that sends nothing for this long is closed, and so is one
# whose request head is not whole within twice this; an answer the client
# takes nothing of for six times this is given up (the tests set
# TOLVI_SERVE_IDLE_SECONDS to wait less).
IDLE_SECONDS = float(os.environ.get("TOLVI_SERVE_IDLE_SECONDS", "5"))
HEAD_SECONDS = 2 * IDLE_SECONDS
SEND_SECONDS = 6 * IDLE_SECONDS
# A request line longer than this is 414, and a head longer than this 431
# (nginx's figures): no connection holds more while it waits.
LONGEST_LINE = 8192
LONGEST_HEAD = 16384
# Read and sent a piece at a time, so an answer holds no more than this.
PIECE = 65536
# Open files kept back from connections, for the files being sent.
FILES_KEPT = 32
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
        protocol_version = "HTTP/1.1"

        def __init__(self, head, client_address):  # pylint: disable=super-init-not-called
            # A request whose head has all arrived, answered into memory:
            # the file to send is left open for the server to send.
            self.directory = root
            self.client_address = client_address
            self.rfile = io.BytesIO(head)
            self.wfile = io.BytesIO()
            self.close_connection = True
            self.body = None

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

        def do_GET(self):
            self.body = self.send_head()

        def do_HEAD(self):
            body = self.send_head()
            if body:
                body.close()

        def refuse(self, code):
            """An answer to a head that was never read: too long."""
            self.requestline, self.request_version, self.command = "", self.protocol_version, ""
            self.send_error(code)

        def list_directory(self, path):
            self.send_error(404)
            return None

        def not_allowed(self):
            self.send_error(405)

        do_POST = do_PUT = do_DELETE = do_PATCH = do_OPTIONS = do_TRACE = do_CONNECT = not_allowed

        def log_message(self, format, *args):  # pylint: disable=redefined-builtin
            pass

    return Handler


def head_end(received):
    """Where a whole request head ends in what has arrived, or 0."""
    ends = [at + len(mark) for mark in (b"\r\n\r\n", b"\n\n") if (at := received.find(mark)) >= 0]
    return min(ends, default=0)


class Connection:
    """One client: what it has sent that is not yet answered, and what it
    is being sent."""

    __slots__ = ("socket", "address", "received", "sending", "body", "closing", "draining", "heard",
                 "waiting_since", "taken")

    def __init__(self, client, address, now):
        self.socket = client
        self.address = address
        self.received = bytearray()
        self.sending = b""
        self.body = None
        self.closing = False
        self.draining = False
        self.heard = now
        self.waiting_since = now
        self.taken = now

    def is_answering(self):
        return bool(self.sending) or self.body is not None


class Server:
    """Every connection on one thread, through the system's selector."""

    def __init__(self, listener, root):
        self.listener = listener
        self.handler = make_handler(root)
        self.selector = selectors.DefaultSelector()
        self.connections = {}
        self.failures_said = set()
        self.most = most_connections()
        self.accepting = True
        self.resume_accepting = 0.0
        listener.setblocking(False)
        self.selector.register(listener, selectors.EVENT_READ)

    @property
    def server_address(self):
        return self.listener.getsockname()

    @property
    def address_family(self):
        return self.listener.family

    def serve_forever(self):
        swept = time.monotonic()
        while True:
            for key, _ in self.selector.select(timeout=0.25):
                if key.fileobj is self.listener:
                    self.accept()
                else:
                    self.attend(key.data)
            now = time.monotonic()
            if not self.accepting and now >= self.resume_accepting:
                self.accepting = True
                self.selector.register(self.listener, selectors.EVENT_READ)
            if now - swept >= 0.25:
                swept = now
                self.sweep(now)

    def accept(self):
        while True:
            if len(self.connections) >= self.most and not self.make_room():
                self.pause_accepting()
                return
            try:
                client, address = self.listener.accept()
            except BlockingIOError:
                return
            except OSError as error:
                # Out of open files after all: make room, or wait a moment
                # rather than spin on the connection waiting.
                if error.errno in (errno.EMFILE, errno.ENFILE) and self.make_room():
                    continue
                if error.errno in (errno.EMFILE, errno.ENFILE, errno.ENOBUFS, errno.ENOMEM):
                    self.pause_accepting()
                return
            client.setblocking(False)
            connection = Connection(client, address, time.monotonic())
            self.connections[client.fileno()] = connection
            self.selector.register(client, selectors.EVENT_READ, connection)

    def pause_accepting(self):
        if self.accepting:
            self.accepting = False
            self.resume_accepting = time.monotonic() + 0.1
            self.selector.unregister(self.listener)

    def make_room(self):
        """Closes the connection that has waited longest for its request
        head; False when every one is being answered."""
        waiting = [each for each in self.connections.values() if not each.is_answering()]
        if not waiting:
            return False
        self.close(min(waiting, key=lambda each: each.waiting_since))
        return True

    def sweep(self, now):
        for connection in list(self.connections.values()):
            if connection.is_answering():
                late = now - connection.taken > SEND_SECONDS
            else:
                late = now - connection.heard > IDLE_SECONDS or (
                    (connection.received or connection.draining) and now - connection.waiting_since > HEAD_SECONDS)
            if late:
                self.close(connection)

    def attend(self, connection):
        try:
            if connection.is_answering():
                if self.send(connection):
                    self.answer_what_arrived(connection)
            else:
                self.receive(connection)
        except (ConnectionError, TimeoutError):
            self.close(connection)
        except Exception as error:  # pylint: disable=broad-except
            self.say_once(error, connection.address)
            self.close(connection)

    def receive(self, connection):
        try:
            piece = connection.socket.recv(PIECE)
        except (BlockingIOError, InterruptedError):
            return
        if not piece:
            self.close(connection)
            return
        if connection.draining:
            return
        now = time.monotonic()
        if not connection.received:
            connection.waiting_since = now
        connection.heard = now
        connection.received += piece
        self.answer_what_arrived(connection)

    def answer_what_arrived(self, connection):
        """Answers each request whose head has arrived whole (or that cannot
        be read as one), one at a time: an answer is sent before the next
        request is read."""
        while (handler := self.request_in(connection.received, connection.address)) is not None:
            connection.sending = handler.wfile.getvalue()
            connection.body = handler.body
            connection.closing = handler.close_connection
            connection.taken = time.monotonic()
            self.selector.modify(connection.socket, selectors.EVENT_WRITE, connection)
            if not self.send(connection):
                return

    def request_in(self, received, address):
        """The answer to the first request in what has arrived, taken from
        it, or None while its head is not yet whole."""
        line_end = received.find(b"\n")
        end = head_end(received)
        if line_end > LONGEST_LINE or (line_end < 0 and len(received) > LONGEST_LINE):
            handler = self.handler(b"", address)
            handler.refuse(414)
        elif line_end >= 0 and len(received[:line_end].split()) != 3:
            # A line no head can make servable (HTTP/0.9's two words, say)
            # is answered without waiting for a head.
            handler = self.handler(bytes(received[:line_end + 1]), address)
            handler.handle_one_request()
        elif end and end <= LONGEST_HEAD:
            handler = self.handler(bytes(received[:end]), address)
            handler.handle_one_request()
        elif end or len(received) > LONGEST_HEAD:
            handler = self.handler(b"", address)
            handler.refuse(431)
        else:
            return None
        # What follows is the next request, unless this answer ends the
        # connection.
        del received[:end if not handler.close_connection else len(received)]
        return handler

    def send(self, connection):
        """Sends what it can of the answer; True when all of it is sent
        and the connection waits for its next request."""
        while True:
            if not connection.sending and connection.body is not None:
                connection.sending = connection.body.read(PIECE)
                if not connection.sending:
                    connection.body.close()
                    connection.body = None
            if not connection.sending:
                break
            try:
                sent = connection.socket.send(connection.sending)
            except (BlockingIOError, InterruptedError):
                return False
            connection.sending = connection.sending[sent:]
            connection.taken = time.monotonic()
        if connection.closing:
            self.drain(connection)
            return False
        connection.heard = connection.waiting_since = time.monotonic()
        self.selector.modify(connection.socket, selectors.EVENT_READ, connection)
        return True

    def drain(self, connection):
        """Ends an answered connection without losing the answer: what the
        client is still sending is read and dropped until it closes too (or
        goes quiet), since closing on unread bytes would reset the
        connection and the client would never read the answer."""
        try:
            connection.socket.shutdown(socket.SHUT_WR)
        except OSError:
            self.close(connection)
            return
        connection.draining = True
        connection.received.clear()
        connection.heard = connection.waiting_since = time.monotonic()
        self.selector.modify(connection.socket, selectors.EVENT_READ, connection)

    def close(self, connection):
        if self.connections.pop(connection.socket.fileno(), None) is None:
            return
        self.selector.unregister(connection.socket)
        if connection.body is not None:
            connection.body.close()
        connection.socket.close()

    def say_once(self, error, address):
        # A failure is one line, never a traceback, and once for each kind,
        # so that no client can fill the log.
        kind = type(error).__name__
        if kind in self.failures_said:
            return
        self.failures_said.add(kind)
        print(f"tolvi: a request from {address[0]} failed: {error!r} (said once for its kind)",
              file=sys.stderr, flush=True)


def most_connections():
    """As many connections as the open files allow: the soft limit is
    raised to the hard one, as a server should."""
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    wanted = hard if hard != resource.RLIM_INFINITY else max(soft, 65536)
    try:
        resource.setrlimit(resource.RLIMIT_NOFILE, (wanted, hard))
        soft = wanted
    except (ValueError, OSError):
        pass
    return max(1, soft - FILES_KEPT)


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
        listener = socket.socket(family, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(address)
        listener.listen(LISTEN_QUEUE)
        return Server(listener, listen.root)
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
