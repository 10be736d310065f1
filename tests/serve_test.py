#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
"""web/serve.py as a raw socket meets it: a table of requests, each with the
status line it must get back and whether the connection must then close;
the log after them all; and the line saying where the page is, for each kind
of address.
  serve_test.py SERVE_PY"""

import os
import re
import resource
import socket
import subprocess
import sys
import tempfile
import time

serve_py = sys.argv[1]
folder = tempfile.mkdtemp()
with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as page:
    page.write("<!doctype html><title>Tolvi!</title>\n")


def start(host=None, open_files=None):
    arguments = [sys.executable, serve_py, folder, "0"] + ([host] if host else [])
    limit = (lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))) if open_files else None
    server = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              preexec_fn=limit)
    line = server.stdout.readline()
    return server, line


def port_in(line):
    return int(re.search(r"localhost:(\d+)/", line).group(1))


# (name, bytes sent, the status it must get, the connection closed after it)
OK = b"GET / HTTP/1.1\r\nHost: x\r\n\r\n"
TABLE = [
    ("a plain GET", OK, 200, False),
    ("HTTP/1.0 needs no Host", b"GET / HTTP/1.0\r\n\r\n", 200, True),
    ("HTTP/2.0 is not spoken", b"GET / HTTP/2.0\r\nHost: x\r\n\r\n", 505, True),
    ("nor HTTP/9.9", b"GET / HTTP/9.9\r\nHost: x\r\n\r\n", 505, True),
    ("nor HTTP/0.9", b"GET /\r\n", 505, True),
    ("a protocol that is not HTTP", b"GET / FOO/1.1\r\nHost: x\r\n\r\n", 400, True),
    ("four words", b"GET / x HTTP/1.1\r\nHost: x\r\n\r\n", 400, True),
    ("a CR inside the line", b"GET /\rx HTTP/1.1\r\nHost: x\r\n\r\n", 400, True),
    ("a URI of 70,000 bytes", b"GET /" + b"a" * 70000 + b" HTTP/1.1\r\nHost: x\r\n\r\n", 414, True),
    ("HTTP/1.1 without a Host", b"GET / HTTP/1.1\r\n\r\n", 400, True),
    ("HTTP/1.1 with two", b"GET / HTTP/1.1\r\nHost: x\r\nHost: y\r\n\r\n", 400, True),
    ("a body, which would be read as the next request",
     b"GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 44\r\n\r\n" + b"GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n\r\n\r\n",
     400, True),
    ("a chunked body", b"GET / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400, True),
    ("a raw byte that is not ASCII in the path", b"GET /\xff HTTP/1.1\r\nHost: x\r\n\r\n", 400, True),
    ("an escape that is not UTF-8", b"GET /%ff HTTP/1.1\r\nHost: x\r\n\r\n", 400, True),
    ("a POST", b"POST / HTTP/1.1\r\nHost: x\r\n\r\n", 405, True),
    ("a file that is not there", b"GET /nothing.html HTTP/1.1\r\nHost: x\r\n\r\n", 404, False),
]


def answer_to(port, request, host="127.0.0.1"):
    """The status line's code, and whether the server closed afterwards."""
    with socket.create_connection((host, port), timeout=5) as connection:
        connection.sendall(request)
        received = b""
        closed = False
        while b"\r\n\r\n" not in received or len(received) < received.find(b"\r\n\r\n") + 4 + body_length(received):
            try:
                chunk = connection.recv(65536)
            except socket.timeout:
                return None, False, received + b" (nothing more in 5 s)"
            if not chunk:
                closed = True
                break
            received += chunk
        if not closed:
            # Whatever else comes within a moment, then whether it closed.
            connection.settimeout(0.5)
            try:
                closed = connection.recv(65536) == b""
            except socket.timeout:
                closed = False
    found = re.match(rb"HTTP/1\.[01] (\d{3}) ", received)
    return (int(found.group(1)) if found else None), closed, received


def body_length(received):
    found = re.search(rb"\r\nContent-Length: (\d+)\r\n", received)
    return int(found.group(1)) if found else 0


failed = False
server, line = start()
port = port_in(line)
for name, request, status, closes in TABLE:
    got, closed, received = answer_to(port, request)
    if got != status or (closes and not closed):
        print(f"{name}: {got}, {'closed' if closed else 'left open'}; "
              f"{status}{' and closed' if closes else ''} was due\n{received[:300]!r}")
        failed = True
    if closes and status >= 400 and b"Connection: close" not in received:
        print(f"{name}: closed without saying Connection: close")
        failed = True
# Many bad requests of one kind: one line in the log at most.
for _ in range(50):
    answer_to(port, b"GET / HTTP/2.0\r\nHost: x\r\n\r\n")
server.terminate()
_, errors = server.communicate(timeout=5)
if len(errors.splitlines()) > 1 or "Traceback" in errors:
    print(f"the log after the table and 50 bad requests:\n{errors}")
    failed = True

# The line saying where the page is, for each kind of address.
ADDRESSES = [
    ("127.0.0.1", r"^Tolvi! at http://localhost:\d+/ \(only this machine can open it\)$"),
    ("localhost", r"^Tolvi! at http://localhost:\d+/ \(only this machine can open it\)$"),
    ("127.0.0.2", r"^Tolvi! at http://127\.0\.0\.2:\d+/ \(only this machine can open it\)$"),
    ("0.0.0.0", r"^Tolvi! at http://localhost:(\d+)/ (here, and (http://[0-9.]+:\1/( and )?)+ from other machines on its "
                r"networks|\(this machine has no other address to be opened at\))$"),
]
for host, expected in ADDRESSES:
    server, line = start(host)
    if not re.match(expected, line.strip()):
        print(f"HOST={host}: {line.strip()!r}")
        failed = True
    # Each address the line names opens the page.
    for address, named_port in re.findall(r"http://([0-9.]+):(\d+)/", line):
        if answer_to(int(named_port), OK, address)[0] != 200:
            print(f"HOST={host}: {address} does not open the page")
            failed = True
    server.terminate()
    server.communicate(timeout=5)



def held_open(port, count, request_line=None):
    """Connections that send nothing, or a request line and then nothing."""
    held = []
    for _ in range(count):
        connection = socket.create_connection(("127.0.0.1", port), timeout=5)
        if request_line:
            connection.sendall(request_line)
        held.append(connection)
    return held


def seconds_to_answer(port):
    began = time.monotonic()
    try:
        status = answer_to(port, b"GET / HTTP/1.0\r\n\r\n")[0]
    except OSError:
        return float("inf")
    return time.monotonic() - began if status == 200 else float("inf")


def closed_by_server(connection):
    connection.setblocking(False)
    try:
        return connection.recv(1) == b""
    except BlockingIOError:
        return False
    except ConnectionError:
        return True


def status_of(pid, field):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        return int(next(line for line in status if line.startswith(field + ":")).split()[1])


# No client can shut the others out. The test's own open files bound how
# many connections it can hold.
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
EACH = min(1000, (hard - 100) // 2)
server, line = start()
port = port_in(line)
began = time.monotonic()
silent = held_open(port, EACH)
slow = held_open(port, EACH, b"GET / HTTP/1.1\r\nHost: x\r\n")
waits = []
while time.monotonic() - began < 4:
    # A header byte every second keeps the slow ones from going quiet.
    for connection in slow:
        try:
            connection.send(b"X")
        except OSError:
            pass
    waits.append(seconds_to_answer(port))
    time.sleep(0.5)
memory_kb, threads = status_of(server.pid, "VmRSS"), status_of(server.pid, "Threads")
if max(waits) > 1:
    print(f"a GET beside {EACH} silent and {EACH} slow connections took {max(waits):.3f} s")
    failed = True
if threads != 1 or memory_kb > 100_000:
    print(f"the server held {EACH} silent and {EACH} slow connections with {threads} threads and {memory_kb} kB")
    failed = True
# The silent ones go after 5 s; the slow ones, whose heads are never whole,
# after 10 s.
time.sleep(max(0, began + 7 - time.monotonic()))
still_open = sum(not closed_by_server(connection) for connection in silent)
if still_open:
    print(f"{still_open} silent connections still open after 7 s")
    failed = True
time.sleep(max(0, began + 12 - time.monotonic()))
still_open = sum(not closed_by_server(connection) for connection in slow)
if still_open:
    print(f"{still_open} connections whose heads never ended still open after 12 s")
    failed = True
for connection in silent + slow:
    connection.close()
server.terminate()
server.communicate(timeout=5)
print(f"beside {EACH} silent and {EACH} slow connections a GET took at most {max(waits) * 1000:.0f} ms; "
      f"the server: {threads} thread, {memory_kb // 1024} MB resident")

# More connections held than the server has open files: the one that has
# waited longest makes room, so a GET is answered still.
server, line = start(open_files=128)
port = port_in(line)
crowd = held_open(port, 300)
took = seconds_to_answer(port)
if took > 1:
    print(f"with 300 silent connections and 128 open files a GET took {took:.3f} s")
    failed = True
for connection in crowd:
    connection.close()
server.terminate()
server.communicate(timeout=5)

if failed:
    sys.exit(1)
print(f"{len(TABLE)} requests answered by the standard, one line of log at most, {len(ADDRESSES)} address lines; "
      "no client shut the others out")
