#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
"""Scenes a player meets at a terminal, each compared, as pyte draws it,
with what a game started fresh in the same window and sent the same
answer shows: the window made narrower, then the answer erased; Ctrl-L
with an answer half typed, and at the menu shown again after another
screen; a locale that is not installed; the window narrowed while a write waits on
output stopped by Ctrl-S, after Enter and with an answer half typed; the window narrowed with no open file to
spare; keys typed before the game has started; a
terminal that is not the game's controlling one. Each game then quits
with status 0.
  terminal_scenes_test.py BINARY
Exits 77, skipped, where pyte is not installed or no pseudo-terminal can
be made."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from emulated_terminal import KEY_PROMPT, MENU_END, game_at_terminal, skip_without_a_terminal  # noqa: E402


def fresh(binary, columns, rows, keys):
    """The screen of a game started in a window of that size, sent keys."""
    game = game_at_terminal(binary, columns, rows)
    game.wait_for(MENU_END)
    game.read(0.2)
    game.type(keys)
    game.read(0.3)
    state = game.state()
    game.type(b"\x1b[F\x15")
    game.quit()
    return state


def differs(what, got, wanted):
    if got == wanted:
        return None
    return "%s:\n%s\ncursor %s, where a fresh game shows\n%s\ncursor %s" % (
        what, "\n".join(got[0]), got[1], "\n".join(wanted[0]), wanted[1])


def narrowed_then_erased(binary):
    """The window goes from 80 columns to 20 with 30 digits typed; 15
    Backspaces then leave what 15 digits typed at 20 columns show."""
    game = game_at_terminal(binary, 80, 24)
    game.wait_for(MENU_END)
    game.type(b"7" * 30)
    game.read(0.2)
    game.resize(20, 24)
    game.read(0.4)
    game.type(b"\x7f" * 15)
    game.read(0.3)
    failure = differs("narrowed to 20 columns with 30 digits, then 15 erased", game.state(),
                      fresh(binary, 20, 24, b"7" * 15))
    game.type(b"\x15")
    return failure or quit_failure(game)


def redrawn_mid_answer(binary):
    """Ctrl-L with 12 typed and the cursor moved back: the answer once, the
    cursor where it was."""
    game = game_at_terminal(binary, 80, 24)
    game.wait_for(MENU_END)
    game.type(b"12\x1b[D")
    game.read(0.2)
    game.type(b"\x0c")
    game.read(0.4)
    failure = differs("Ctrl-L after 12 and Left", game.state(), fresh(binary, 80, 24, b"12\x1b[D"))
    game.type(b"\x1b[F\x15")
    return failure or quit_failure(game)


def redrawn_after_another_screen(binary):
    """Ctrl-L at the menu shown again after the information screen: the
    menu alone, written alone. (The screens before the last clear, written
    again with their own clears, would look the same.)"""
    game = game_at_terminal(binary, 80, 24)
    game.wait_for(MENU_END)
    first_menu = len(game.shown)
    game.type(b"2\r")
    game.wait_for(KEY_PROMPT)
    game.read(0.2)
    shown_before = len(game.shown)
    game.type(b"x")
    game.wait_for(MENU_END, shown_before)
    game.read(0.2)
    game.type(b"12")
    game.read(0.2)
    before_redraw = len(game.shown)
    game.type(b"\x0c")
    game.read(0.4)
    failure = differs("Ctrl-L at the menu after the information", game.state(), fresh(binary, 80, 24, b"12"))
    redrawn = len(game.shown) - before_redraw
    if failure is None and redrawn > 2 * first_menu:
        failure = "Ctrl-L wrote %d characters, where the menu as first shown took %d" % (redrawn, first_menu)
    game.type(b"\x1b[F\x15")
    return failure or quit_failure(game)


def a_locale_not_installed(binary):
    """LC_ALL naming a locale the system lacks (one an ssh session brought
    along): the game plays with C.UTF-8's widths, and ä Left X shows as in
    a fresh game."""
    game = game_at_terminal(binary, 80, 24, locale="xx_XX.UTF-8")
    if not game.wait_for(MENU_END):
        game.end()
        return "the main menu never came"
    game.read(0.2)
    game.type("ä\x1b[DX".encode())
    game.read(0.4)
    failure = differs("ä Left X", game.state(), fresh(binary, 80, 24, "ä\x1b[DX".encode()))
    game.type(b"\x1b[F\x15")
    return failure or quit_failure(game)


def typed_with_output_stopped_then_narrowed(binary, keys):
    """A game at its menu sent keys with output stopped by Ctrl-S, so that
    their echo waits in its write; the window narrowed to 40 columns then
    (a signal in the middle of the write); Ctrl-Q. The game, and its screen
    as pyte draws it beside a fresh game's at 40 columns sent the keys."""
    game = game_at_terminal(binary, 80, 24)
    game.wait_for(MENU_END)
    game.read(0.2)
    game.type(b"\x13")
    game.read(0.1)
    game.type(keys)
    game.read(0.3)
    game.resize(40, 24)
    game.read(0.3)
    game.type(b"\x11")
    game.read(0.5)
    failure = differs("%r with output stopped, then narrowed to 40 columns and output started" % keys,
                      game.state(), fresh(binary, 40, 24, keys))
    return game, failure


def resized_while_a_write_waits(binary):
    """2 and Enter: the information screen that Enter opens is what a game
    started at 40 columns shows, nothing lost or doubled."""
    game, failure = typed_with_output_stopped_then_narrowed(binary, b"2\r")
    game.type(b"x")
    game.wait_for(MENU_END, game.shown.find("Lisää inffoa".encode()))
    return failure or quit_failure(game)


def resized_while_an_answers_echo_waits(binary):
    """12 and no Enter: the answer's echo is on its way when the window is
    narrowed, so it is dropped and the answer shown again once."""
    game, failure = typed_with_output_stopped_then_narrowed(binary, b"12")
    game.type(b"\x15")
    return failure or quit_failure(game)


def narrowed_with_no_files_to_spare(binary):
    """With no open file to spare beyond the terminal's (so no pipe for its
    signals), the game still draws its screen again when the window is
    narrowed as it waits for a key."""
    game = game_at_terminal(binary, 80, 24, open_files=4)
    game.wait_for(MENU_END)
    game.read(0.2)
    game.resize(30, 24)
    game.read(0.4)
    game.type(b"12")
    game.read(0.3)
    failure = differs("narrowed to 30 columns with 4 open files at most, then 12 typed", game.state(),
                      fresh(binary, 30, 24, b"12"))
    game.type(b"\x15")
    return failure or quit_failure(game)


def typed_before_the_start(binary):
    """Keys typed before the game has set its terminal up are not thrown
    away: 2 and Enter open the information screen."""
    game = game_at_terminal(binary, 80, 24, early=b"2\r")
    if not game.wait_for("Lisää inffoa".encode()):
        game.end()
        return "2 and Enter typed before the start were lost:\n%s" % "\n".join(game.state()[0])
    game.type(b"x")
    game.wait_for(MENU_END, game.shown.find("Lisää inffoa".encode()))
    return quit_failure(game)


def no_controlling_terminal(binary):
    """Started on a terminal that is not its controlling one (a new session
    with the terminal's descriptors, as some supervisors start programs):
    the game plays and quits, nothing hangs."""
    master, slave = os.openpty()
    game = subprocess.Popen([binary], stdin=slave, stdout=slave, stderr=subprocess.DEVNULL, start_new_session=True,
                            env={**os.environ, "TERM": "xterm"})
    os.close(slave)
    shown = b""
    deadline = time.monotonic() + 20
    steps = [(MENU_END, b"3\r"), (KEY_PROMPT, b"q")]
    while steps and time.monotonic() < deadline:
        try:
            shown += os.read(master, 65536)
        except OSError:
            break
        if steps[0][0] in shown:
            os.write(master, steps.pop(0)[1])
    try:
        code = game.wait(timeout=20)
    except subprocess.TimeoutExpired:
        game.kill()
        code = "killed: it hung"
    os.close(master)
    return None if code == 0 and not steps else "without a controlling terminal: %s, %r" % (code, shown[-200:])


def quit_failure(game):
    code = game.quit()
    return None if code == 0 else "the game ended with %d" % code


def main():
    skip_without_a_terminal()
    binary = sys.argv[1]
    failures = []
    for scene in [narrowed_then_erased, redrawn_mid_answer, redrawn_after_another_screen, a_locale_not_installed,
                  resized_while_a_write_waits, resized_while_an_answers_echo_waits, narrowed_with_no_files_to_spare,
                  typed_before_the_start, no_controlling_terminal]:
        failure = scene(binary)
        print("%s: %s" % (scene.__name__, "passed" if failure is None else "FAILED"))
        if failure is not None:
            failures.append("%s: %s" % (scene.__name__, failure))
    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


main()
