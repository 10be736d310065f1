#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
"""The real game at a pseudo-terminal of its own, its screen drawn by pyte,
a terminal emulator that knows nothing of the game: for the tests that
compare what a player would see. Where pyte is missing from this python,
Debian's python, which has it, runs the test instead; where neither has
it, or no pseudo-terminal can be made, the test is skipped (77)."""

import fcntl
import os
import pty
import resource
import select
import struct
import sys
import termios
import time
import unicodedata

try:
    import pyte
except ImportError:
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("skipped: python3-pyte is not installed", file=sys.stderr)
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skip_reasons import skip_without_a_terminal  # noqa: E402,F401  (the tests take it from here)

PATIENCE_S = 20
MENU_END = "3.Lopettaa".encode()
KEY_PROMPT = "näppäintä . . . ".encode()


class xterm_screen(pyte.Screen):
    """pyte's screen, but for one thing it does otherwise than xterm: a
    mark of no width written at the end of a full row joins the row's last
    character and leaves the wrap pending, where pyte would wrap first and
    join it to nothing."""

    def draw(self, data):
        for char in data:
            if (self.cursor.x == self.columns and pyte.modes.DECAWM in self.mode and pyte.screens.wcwidth(char) == 0
                    and unicodedata.combining(char)):
                line = self.buffer[self.cursor.y]
                last = line[self.columns - 1]
                line[self.columns - 1] = last._replace(data=unicodedata.normalize("NFC", last.data + char))
                self.dirty.add(self.cursor.y)
            else:
                super().draw(char)


def set_size(terminal, columns, rows):
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))


class game_at_terminal:
    """The game started on a new pseudo-terminal of columns by rows, with
    TERM=xterm; early, when given, is typed before the game has started;
    open_files, when given, is as many files as it may have open; locale,
    when given, is its LC_ALL."""

    def __init__(self, binary, columns, rows, early=b"", open_files=None, locale=None):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            set_size(sys.stdin.fileno(), columns, rows)
            if open_files:
                # Counted from the standard streams: whatever else the test
                # runner left open is not the game's.
                os.closerange(3, resource.getrlimit(resource.RLIMIT_NOFILE)[0])
                resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))
            os.environ["TERM"] = "xterm"
            os.environ.pop("COLUMNS", None)
            if locale:
                os.environ["LC_ALL"] = locale
            os.execv(binary, [binary])
        if early:
            os.write(self.master, early)
        self.screen = xterm_screen(columns, rows)
        self.stream = pyte.ByteStream(self.screen)
        self.shown = b""

    def read(self, rest_s):
        """Reads what the game shows until it rests for rest_s seconds."""
        while select.select([self.master], [], [], rest_s)[0]:
            try:
                got = os.read(self.master, 65536)
            except OSError:
                return
            if not got:
                return
            self.shown += got
            self.stream.feed(got)

    def wait_for(self, text, after=0):
        deadline = time.monotonic() + PATIENCE_S
        while self.shown.find(text, after) < 0 and time.monotonic() < deadline:
            self.read(0.05)
        return self.shown.find(text, after) >= 0

    def type(self, keys):
        os.write(self.master, keys)
        self.read(0)

    def resize(self, columns, rows):
        """The window's new size: the game is told by SIGWINCH, pyte at once."""
        set_size(self.master, columns, rows)
        self.screen.resize(rows, columns)

    def end(self):
        """The game's exit status once it has ended, killed if it has not
        within the patience; the terminal closed."""
        deadline = time.monotonic() + PATIENCE_S
        while True:
            self.read(0.05)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                break
            if time.monotonic() > deadline:
                os.kill(self.pid, 9)
                _, status = os.waitpid(self.pid, 0)
                break
        os.close(self.master)
        return os.waitstatus_to_exitcode(status)

    def quit(self):
        """Quits from the main menu, with an empty answer: the exit status."""
        after = len(self.shown)
        self.type(b"3\r")
        self.wait_for(KEY_PROMPT, after)
        self.read(0.1)
        self.type(b"q")
        return self.end()

    def state(self):
        return list(self.screen.display), (self.screen.cursor.x, self.screen.cursor.y)
