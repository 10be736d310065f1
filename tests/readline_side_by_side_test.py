#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
"""The game's answer line against bash's `read -e`, key for key, in tmux:
each case's keys are typed (with their pauses) at the game's main menu
and at bash's read in a tmux pane of the same size, and the rows the
answer takes and the cursor's place in them must be the same. bash,
readline and tmux know nothing of the game, so the line is drawn as a
bash user's terminal draws readline's. Enter is never typed: what it
does differs, as it should.
  readline_side_by_side_test.py BINARY
Exits 77, skipped, where tmux or bash is missing."""

import concurrent.futures
import os
import shlex
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skip_reasons import skip_without, skip_without_a_terminal  # noqa: E402

LEFT, RIGHT, HOME, UP, DOWN = "\x1b[D", "\x1b[C", "\x1b[H", "\x1b[A", "\x1b[B"

# Each case: its name, the earlier answers Up and Ctrl-R find (whole
# numbers, none a choice of the menu, so each is one answer), what the
# shell does first (stty, the environment), its keys (a float is a pause
# in seconds), and the window's width where it is not 80. Ctrl-R's prompt
# is readline's in the game's words, put back before comparing.
CASES = [
    ("a mark joins its letter for Left", [], "", ["e\u0301", LEFT, "X"]),
    ("a mark is erased with its letter", [], "", ["ae\u0301", "\x7f", "X"]),
    ("wide characters moved over", [], "", ["a\u26a1\u26a1b", LEFT, LEFT, "X"]),
    ("a Tab typed before text", [], "", ["12", HOME, "\t"]),
    ("Escape then b typed by hand", [], "", ["ab cd", "\x1b", 0.2, "b", "X"]),
    ("an arrow's bytes apart", [], "", ["12", "\x1b", 0.05, "[D", "X"]),
    ("a letter's bytes apart", [], "", ["1", b"\xc3", 0.05, b"\xa4", "2"]),
    ("Ctrl-Y with nothing killed", [], "", ["ab", "\x19"]),
    ("Ctrl-W then Ctrl-Y twice", [], "", ["ab cd", "\x17", "\x19", "\x19"]),
    ("Ctrl-K then Ctrl-Y", [], "", ["abcd", LEFT, LEFT, "\x0b", HOME, "\x19"]),
    ("Alt-D then Alt-Backspace then Ctrl-Y and Alt-Y", [], "", ["ab cd ef", HOME, "\x1bd", "\x1b[F", "\x1b\x7f",
                                                               "\x19", "\x1by"]),
    ("Ctrl-T transposes", [], "", ["abc", LEFT, "\x14"]),
    ("Ctrl-T at the end", [], "", ["abc", "\x14"]),
    ("Ctrl-G rings and keeps the line", [], "", ["ab", "\x07"]),
    ("Ctrl-_ undoes the typing", [], "", ["ab", "\x1f", "c"]),
    ("Ctrl-D under the cursor", [], "", ["14", HOME, "\x04"]),
    ("Ctrl-D at the end", [], "", ["14", "\x04"]),
    ("Alt-B, Alt-F and Ctrl-A, Ctrl-E", [], "", ["ab cd ef", "\x1bb", "\x1bb", "X", "\x1bf", "Y", "\x01", "<",
                                                 "\x05", ">"]),
    ("Ctrl-Left and Ctrl-Right", [], "", ["ab cd ef", "\x1b[1;5D", "\x1b[1;5D", "X", "\x1b[1;5C", "Y"]),
    ("Ctrl-Delete kills the word ahead", [], "", ["ab cd ef", HOME, "\x1b[3;5~"]),
    ("Delete under the cursor", [], "", ["abc", LEFT, LEFT, "\x1b[3~"]),
    ("an edit to an earlier answer is kept", ["45", "9"], "", ["5", UP, UP, "7", DOWN, UP]),
    ("Ctrl-R finds an earlier answer", ["45", "425", "8"], "", ["\x12", "42"]),
    ("Ctrl-R then Ctrl-G gives the line back", ["45", "425"], "", ["2", "\x12", "42", "\x07"]),
    ("Ctrl-R again for the next older", ["45", "6", "425"], "", ["\x12", "4", "\x12"]),
    ("Ctrl-R again within the same answer", ["4545", "6"], "", ["\x12", "45", "\x12"]),
    ("Ctrl-R then Right takes the find", ["45", "425"], "", ["\x12", "42", RIGHT]),
    ("Ctrl-R finding nothing", ["45"], "", ["\x12", "7"]),
    # Not ^X, which readline keeps as the prefix of its two-key bindings.
    ("the terminal's erase key", [], "stty erase ^B", ["ab", "\x02"]),
    ("a window of no known size wraps at terminfo's 80", [], "stty cols 0 rows 0",
     ["1234567890" * 10, "\x7f" * 30, "X"]),
    ("a window of no known size, Home", [], "stty cols 0 rows 0", ["1234567890" * 10, HOME, "X"]),
    # COLUMNS before terminfo's cols, and where the Linux console's has
    # none, 80. (The window is as wide as COLUMNS says: where it is not,
    # both draw amiss.)
    ("no size: COLUMNS before terminfo's cols", [], "stty cols 0 rows 0; export COLUMNS=50",
     ["1234567890" * 6, HOME, "X"], 50),
    ("no size and no cols in terminfo: COLUMNS", [], "stty cols 0 rows 0; export TERM=linux COLUMNS=50",
     ["1234567890" * 6, HOME, "X"], 50),
    ("no size, no cols in terminfo, no COLUMNS: 80", [], "stty cols 0 rows 0; export TERM=linux; unset COLUMNS",
     ["1234567890" * 10, "\x7f" * 30, "X"]),
]

SEARCH_WORDS = [("(ei osumaa)`", "(failed reverse-i-search)`"), ("(haku)`", "(reverse-i-search)`")]
COLUMNS, ROWS = 80, 24


class Pane:
    """A tmux pane of its own server, running one command."""

    def __init__(self, socket, command, columns):
        self.tmux = ["tmux", "-u", "-L", socket, "-f", "/dev/null"]
        subprocess.run(self.tmux + ["new-session", "-d", "-x", str(columns), "-y", str(ROWS), "-s", "case",
                                    command], check=True, env=dict(os.environ, LC_ALL="C.UTF-8"))

    def type(self, keys):
        for key in keys:
            if isinstance(key, float):
                time.sleep(key)
                continue
            data = key if isinstance(key, bytes) else key.encode()
            subprocess.run(self.tmux + ["send-keys", "-t", "case", "-H"] + ["%02x" % b for b in data], check=True)

    def screen(self):
        rows = subprocess.run(self.tmux + ["capture-pane", "-p", "-t", "case"], check=True, capture_output=True,
                              text=True).stdout.split("\n")
        place = subprocess.run(self.tmux + ["display-message", "-p", "-t", "case", "#{cursor_x} #{cursor_y}"],
                               check=True, capture_output=True, text=True).stdout.split()
        return rows, (int(place[0]), int(place[1]))

    def rested(self, seconds=0.4, longest=10.0):
        """The screen once it has not changed for a while."""
        last, since, end = self.screen(), time.monotonic(), time.monotonic() + longest
        while time.monotonic() < end:
            time.sleep(0.05)
            now = self.screen()
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= seconds:
                break
        return last

    def end(self):
        subprocess.run(self.tmux + ["kill-server"], capture_output=True)


def answer_region(screen, start_row):
    """The rows from the answer's first on, without trailing blanks, and the
    cursor's place counted from there."""
    rows, (x, y) = screen
    region = [row.rstrip() for row in rows[start_row:start_row + 4]]
    while region and not region[-1]:
        region.pop()
    return region, (x, y - start_row)


def in_readlines_words(region, cursor):
    """The game's search prompt in readline's words, the cursor moved with it."""
    if not region:
        return region, cursor
    first = region[0]
    for ours, theirs in SEARCH_WORDS:
        if first.startswith(ours):
            shift = len(theirs) - len(ours)
            x, y = cursor
            return [theirs + first[len(ours):]] + region[1:], (x + shift if y == 0 else x, y)
    return region, cursor


def bash_command(inputrc, earlier, setup, start_row):
    history = "".join("history -s %s; " % shlex.quote(answer) for answer in earlier)
    # The read begins on the row the game's answer begins on.
    down = "printf '%s'; " % ("\\n" * start_row)
    script = "%s; set -o history; %s%sread -e -r REPLY; sleep 600" % (setup or ":", history, down)
    return "env INPUTRC=%s LC_ALL=C.UTF-8 bash --norc --noprofile -c %s" % (shlex.quote(inputrc), shlex.quote(script))


def game_command(binary, setup):
    return "env LC_ALL=C.UTF-8 TERM=xterm sh -c %s" % shlex.quote("%s; exec %s" % (setup or ":", shlex.quote(binary)))


def game_at_its_menu(pane, earlier):
    """Waits for the main menu, with each earlier answer given first (each is
    no choice: the game says so, waits for a key, and shows the menu again)."""
    for answer in [None] + earlier:
        if answer is not None:
            pane.type([answer + "\r"])
            if not wait_until(pane, lambda rows: any("Jatka painamalla" in row for row in rows)):
                return None
            pane.type(["x"])
        if not wait_until(pane, lambda rows: any(row.startswith("   3.Lopettaa") for row in rows)
                          and not any("Jatka" in row for row in rows)):
            return None
    return pane.rested()[1][1]


def wait_until(pane, test, longest=10.0):
    end = time.monotonic() + longest
    while time.monotonic() < end:
        if test(pane.screen()[0]):
            return True
        time.sleep(0.05)
    return False


def play_case(binary, inputrc, case, number):
    name, earlier, setup, keys = case[:4]
    columns = case[4] if len(case) > 4 else COLUMNS
    socket = "tolvi-readline-%d-%d" % (os.getpid(), number)
    game = Pane(socket + "-game", game_command(binary, setup), columns)
    bash = None
    try:
        start = game_at_its_menu(game, earlier)
        if start is None:
            return "%s: the game's menu never came\n%s" % (name, "\n".join(game.screen()[0]))
        bash = Pane(socket + "-bash", bash_command(inputrc, earlier, setup, start), columns)
        bash.rested()
        bash.type(keys)
        game.type(keys)
        theirs = answer_region(bash.rested(), start)
        ours = in_readlines_words(*answer_region(game.rested(), start))
        if ours != theirs:
            return "%s: the game shows\n  %r, cursor %s\nwhere bash's read -e shows\n  %r, cursor %s" % (
                name, ours[0], ours[1], theirs[0], theirs[1])
        return None
    finally:
        game.end()
        if bash is not None:
            bash.end()


def main():
    skip_without("tmux", "bash")
    skip_without_a_terminal()
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        # readline's Tab completes; the game's inserts a Tab, as readline's
        # tab-insert does. The bell is heard, not drawn, in both.
        inputrc = os.path.join(work, "inputrc")
        with open(inputrc, "w") as rc:
            rc.write("TAB: tab-insert\n")
        # Eight cases at once, each in tmux servers of its own.
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            outcomes = list(pool.map(lambda numbered: play_case(binary, inputrc, numbered[1], numbered[0]),
                                     enumerate(CASES)))
        failures = [outcome for outcome in outcomes if outcome]
    for failure in failures:
        print(failure, file=sys.stderr)
    print("%d of %d cases as bash's read -e shows them" % (len(CASES) - len(failures), len(CASES)))
    return 1 if failures else 0


sys.exit(main())
