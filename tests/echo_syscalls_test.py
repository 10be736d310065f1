#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
"""A key typed at the terminal costs the game three system calls, as a raw
echo program's read and write and the wait before them: ten digits typed
one at a time at the main menu, each once the last one's echo is back,
under strace, and the calls from each key's read to the next counted.
  echo_syscalls_test.py BINARY
Exits 77, skipped, where strace is not installed or cannot trace here, or
no pseudo-terminal can be made."""

import os
import pty
import re
import select
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skip_reasons import skip_without, skip_without_a_terminal  # noqa: E402

binary = sys.argv[1]
skip_without("strace")
if subprocess.run(["strace", "-o", os.devnull, "true"], capture_output=True).returncode != 0:
    print("skipped: strace cannot trace here", file=sys.stderr)
    sys.exit(77)

skip_without_a_terminal()

trace = os.path.join(tempfile.mkdtemp(), "trace")
pid, master = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm"
    # LeakSanitizer cannot run under ptrace; leaks are checked by the other tests.
    os.environ["ASAN_OPTIONS"] = "detect_leaks=0"
    # Memory's calls aside: a sanitizer's allocator maps its own, and the
    # game as shipped makes none at a key.
    os.execvp("strace", ["strace", "-e", "trace=!%memory", "-o", trace, binary])


def read_until(wanted, timeout_s=10):
    shown = b""
    while wanted not in shown:
        if not select.select([master], [], [], timeout_s)[0]:
            sys.exit("the game never showed %r; it showed %r" % (wanted, shown[-300:]))
        shown += os.read(master, 65536)
    return shown


read_until(b"3.Lopettaa")
for _ in range(10):
    os.write(master, b"7")
    read_until(b"7")
os.write(master, b"\x15" + b"3\r")
read_until(b"Jatka painamalla")
os.write(master, b"q")
_, status = os.waitpid(pid, 0)

with open(trace, encoding="utf-8", errors="replace") as lines:
    calls = [line for line in lines if re.match(r"^[a-z_0-9]+\(", line)]
keys = [at for at, call in enumerate(calls) if call.startswith('read(0, "7"')]
if len(keys) != 10:
    sys.exit("the trace has %d reads of a typed 7, not 10" % len(keys))
costs = [later - earlier for earlier, later in zip(keys, keys[1:])]
if max(costs) > 3:
    worst = costs.index(max(costs))
    sys.exit("a key cost %d system calls:\n%s" % (max(costs), "".join(calls[keys[worst]:keys[worst + 1]])))
if status != 0:
    sys.exit("the game ended with status %d" % status)
print("each of 9 keys cost %s system calls" % sorted(set(costs)))
