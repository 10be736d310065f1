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
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from emulated_terminal import MENU_END, KEY_PROMPT, game_at_terminal, skip_without_a_terminal  # noqa: E402

# Every key but those that end the answer or the game (Enter, Ctrl-D on an
# empty line, the terminal's signals and its flow control). U+0378 is
# unassigned: the C library gives it no width, and a terminal one column;
# so is U+2E9A, in a block whose characters are wide. U+0730 is a Syriac
# mark, of no width.
KEYS = ["1", "2", " ", "ä", "日", "\x7f", "\x08", "\x1b[D", "\x1b[C", "\x1b[H", "\x1b[F", "\x1b[3~", "\x0b", "\x15",
        "\x17", "\x19", "\x1by", "\x1bd", "\x1b.", "\x14", "\x1f", "\x1b[A", "\x1b[B", "\x12", "\x07", "\x0c", "\x16",
        "\t", "\x1bb", "\x1bf", "\x1b[1;5C", "\x1b[1;5D", "\x1b\x7f", "\x1b[3;5~", "\u0301", "\u0378", "\u2e9a", "\u0730", "\x02", "\x06", "\x01",
        "\x05", "\x0e", "\x10"]
STRAY = [b"\xff", b"\x9b", b"\xc3", b"\xe6\x97", b"\x1b[2J", b"\x1b[15~", b"\x1bOP", b"\x1b[", b"\x1b", b"\x1b[200~"]
SIZES = [(80, 24), (20, 24), (9, 30)]
RUNS = 6
KEYS_A_RUN = 150


def play_one(binary, columns, rows, chooser):
    game = game_at_terminal(binary, columns, rows)
    if not game.wait_for(MENU_END):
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
    if failure is None and not game.wait_for(KEY_PROMPT):
        failure = "after %r, 3 and Enter did not quit" % b"".join(typed)
    game.type(b"q")
    code = game.end()
    if failure is None and code != 0:
        failure = "after %r, the game ended with %d" % (b"".join(typed), code)
    return failure


def main():
    binary = sys.argv[1]
    skip_without_a_terminal()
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
