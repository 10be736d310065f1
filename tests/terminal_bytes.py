#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
"""Plays the game on a pseudo-terminal of its own, 80 by 24, with the given
TERM: the information screen, then quitting; each key is typed only once
its screen is shown. Writes every byte the game showed to standard output,
so that two builds can be compared byte for byte.
  terminal_bytes.py TERM COMMAND [ARGUMENT ...]"""

import fcntl
import os
import pty
import select
import struct
import sys
import termios
import time

KEY_PROMPT = "näppäintä . . . ".encode()
MENU_END = b"3.Lopettaa\r\n"
# What is waited for on the screen, and the keys then typed.
STEPS = [(MENU_END, b"2\r"), (KEY_PROMPT, b" "), (MENU_END, b"3\r"), (KEY_PROMPT, b"q")]
PATIENCE_S = 60


def main():
    term, command = sys.argv[1], sys.argv[2:]
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(sys.stdin.fileno(), termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        os.environ["TERM"] = term
        os.execvp(command[0], command)
    shown = bytearray()
    deadline = time.monotonic() + PATIENCE_S
    seen_up_to = 0
    steps = list(STEPS)
    while True:
        if steps:
            found = shown.find(steps[0][0], seen_up_to)
            if found >= 0:
                seen_up_to = found + len(steps[0][0])
                os.write(master, steps.pop(0)[1])
                continue
        if time.monotonic() > deadline:
            os.kill(pid, 9)
            sys.exit(f"terminal_bytes.py: {command[0]} never showed {steps[0][0]!r}; it showed {bytes(shown)!r}")
        ready, _, _ = select.select([master], [], [], 0.1)
        if not ready:
            continue
        try:
            got = os.read(master, 4096)
        except OSError:  # the game has ended and closed its end
            got = b""
        if not got:
            break
        shown += got
    _, status = os.waitpid(pid, 0)
    if steps or os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"terminal_bytes.py: {command[0]} ended with status {status} before {len(steps)} more steps")
    sys.stdout.buffer.write(shown)


if __name__ == "__main__":
    main()
