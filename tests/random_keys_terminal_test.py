#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
"""Random keys typed at the main menu of the real game in a pseudo-terminal,
the screen drawn by pyte, a terminal emulator that knows nothing of the
game's editor: whatever the keys (stray bytes, editing keys, escape
sequences whole and cut, redraws, searches, in bursts and apart), End and
Ctrl-U then leave the screen as the menu drew it, with the cursor at the
answer's start; then the game quits as always, with status 0.
  random_keys_terminal_test.py BINARY [SEED]
Exits 77, skipped, where pyte is not installed or no pseudo-terminal can
be made."""

import concurrent.futures
import os
import pty
import random
import select
import struct
import sys
import termios
import fcntl
import time

try:
    import pyte
except ImportError:
    # Debian's pyte is Debian's python's: run there if this one has none.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != "/usr/bin/python3":
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("skipped: python3-pyte is not installed", file=sys.stderr)
    sys.exit(77)

# Every key but those that end the answer or the game (Enter, Ctrl-D on an
# empty line, the terminal's signals and its flow control).
KEYS = ["1", "2", " ", "ä", "日", "\x7f", "\x08", "\x1b[D", "\x1b[C", "\x1b[H", "\x1b[F", "\x1b[3~", "\x0b", "\x15",
        "\x17", "\x19", "\x1by", "\x1bd", "\x1b.", "\x14", "\x1f", "\x1b[A", "\x1b[B", "\x12", "\x07", "\x0c", "\x16",
        "\t", "\x1bb", "\x1bf", "\x1b[1;5C", "\x1b[1;5D", "\x1b\x7f", "\x1b[3;5~", "\u0301", "\x02", "\x06", "\x01",
        "\x05", "\x0e", "\x10"]
STRAY = [b"\xff", b"\x9b", b"\xc3", b"\xe6\x97", b"\x1b[2J", b"\x1b[15~", b"\x1bOP", b"\x1b[", b"\x1b", b"\x1b[200~"]
SIZES = [(80, 24), (20, 24), (9, 30)]
RUNS = 6
KEYS_A_RUN = 150
PATIENCE_S = 20


class game_at_terminal:
    def __init__(self, binary, columns, rows):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(sys.stdin.fileno(), termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
            os.environ["TERM"] = "xterm"
            os.environ.pop("COLUMNS", None)
            os.execv(binary, [binary])
        self.screen = pyte.Screen(columns, rows)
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

    def wait_for(self, text):
        deadline = time.monotonic() + PATIENCE_S
        while text not in self.shown and time.monotonic() < deadline:
            self.read(0.05)
        return text in self.shown

    def type(self, keys):
        os.write(self.master, keys)
        self.read(0)

    def end(self):
        """The game's wait status once it has ended, killed if it has not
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
        return status

    def state(self):
        return list(self.screen.display), (self.screen.cursor.x, self.screen.cursor.y)


def play_one(binary, columns, rows, chooser):
    game = game_at_terminal(binary, columns, rows)
    if not game.wait_for("3.Lopettaa".encode()):
        game.end()
        return "the main menu never came"
    game.read(0.2)
    menu = game.state()
    typed = []
    for _ in range(KEYS_A_RUN):
        key = chooser.choice(STRAY) if chooser.random() < 0.15 else chooser.choice(KEYS).encode()
        typed.append(key)
        game.type(key)
        # Now and then a pause: a burst cut inside a key, keys apart, and
        # seldom one past the wait for a key's rest.
        if chooser.random() < 0.1:
            time.sleep(chooser.choice([0.001, 0.02]))
        elif chooser.random() < 0.01:
            time.sleep(0.6)
    game.type(b"\x1b[F\x15")
    game.read(0.8)
    after = game.state()
    failure = None
    if after != menu:
        failure = "after %r, End and Ctrl-U leave\n%s\ncursor %s, not\n%s\ncursor %s" % (
            b"".join(typed), "\n".join(after[0]), after[1], "\n".join(menu[0]), menu[1])
    game.type(b"3\r")
    if failure is None and not game.wait_for("näppäintä . . . ".encode()):
        failure = "after %r, 3 and Enter did not quit" % b"".join(typed)
    game.type(b"q")
    status = game.end()
    if failure is None and os.waitstatus_to_exitcode(status) != 0:
        failure = "after %r, the game ended with %d" % (b"".join(typed), os.waitstatus_to_exitcode(status))
    return failure


def main():
    binary = sys.argv[1]
    try:
        master, slave = os.openpty()
        os.close(master)
        os.close(slave)
    except OSError as error:
        print("skipped: no pseudo-terminal can be made here (%s)" % error, file=sys.stderr)
        sys.exit(77)
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else int(os.environ.get("TOLVI_TEST_SEED", "0")) ^ 20270103
    games = [(columns, rows, run) for columns, rows in SIZES for run in range(RUNS)]

    def play(game):
        columns, rows, run = game
        failure = play_one(binary, columns, rows, random.Random(seed * 1000 + run * 10 + columns))
        return None if failure is None else "%dx%d, run %d (seed %d): %s" % (columns, rows, run, seed, failure)

    # The games side by side, so that their pauses overlap.
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(SIZES)) as pool:
        failures = [failure for failure in pool.map(play, games) if failure is not None]
    for failure in failures:
        print(failure, file=sys.stderr)
    print("%d games of random keys, %d failed" % (len(games), len(failures)))
    sys.exit(1 if failures else 0)


main()
