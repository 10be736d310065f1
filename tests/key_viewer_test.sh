#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# tolvi-keys names each key as the game's decoder does and shows its bytes:
# piped, byte for byte; and in tmux, as a person presses the keys, until
# Ctrl-C ends it as it ends the game (with the terminal given back).
#   key_viewer_test.sh TOLVI_KEYS
set -euo pipefail
viewer=$1

expected='Press keys; Ctrl-C ends.
Left ESC [ D
Backspace 7f
character a
Home 01
character c3 a4
a word left (Alt-B) ESC b
not a character (typed in as M-x) ff
undo (Ctrl-_) 1f
search back (Ctrl-R) 12
yank (Ctrl-Y) 19'
shown=$(printf '\033[D\177a\001\303\244\033b\377\037\022\031' | "$viewer")
if [ "$shown" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$shown") >&2 || true
  echo "the viewer named the piped keys otherwise" >&2
  exit 1
fi
# Every other name the viewer has for a key, each once.
expected='Press keys; Ctrl-C ends.
Enter 0d
end of input, or delete (Ctrl-D) 04
Delete ESC [ 3 ~
kill to the start (Ctrl-U) 15
kill to the end (Ctrl-K) 0b
kill a word back (Ctrl-W) 17
kill a word on (Alt-D) ESC d
yank the kill before (Alt-Y) ESC y
the last word of an answer before (Alt-.) ESC .
transpose (Ctrl-T) 14
abort (Ctrl-G) 07
Right ESC [ C
a word right (Alt-F) ESC f
End 05
Up (history) ESC [ A
Down (history) ESC [ B
redraw (Ctrl-L) 0c
the next key as it is (Ctrl-V) 16
unbound 18'
shown=$(printf '\r\004\033[3~\025\013\027\033d\033y\033.\024\007\033[C\033f\005\033[A\033[B\014\026\030' | "$viewer")
if [ "$shown" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$shown") >&2 || true
  echo "the viewer named the other piped keys otherwise" >&2
  exit 1
fi
echo "piped: every key named as the decoder names it"

socket="tolvi-keys-test-$$"
tmux_() { tmux -u -L "$socket" "$@"; }
work=$(mktemp -d)
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
pane=keys
polls=100
source "$(dirname "$0")/tmux_helpers.sh"
skip_without_a_terminal
# An interactive shell, as a person has: it outlives the Ctrl-C and says
# how the viewer ended.
tmux_ -f /dev/null new-session -d -s keys -x 80 -y 24 -c "$work" "env PS1='$ ' bash --norc --noprofile -i"
screen_shows "$"
tmux_ send-keys -t keys "stty -g >mode.before; TERM=xterm $viewer" Enter
screen_shows "Press keys; Ctrl-C ends."
tmux_ send-keys -t keys Left
screen_shows "Left ESC [ D"
tmux_ send-keys -t keys BSpace
screen_shows "Backspace 7f"
tmux_ send-keys -t keys C-c
# 130: ended by SIGINT, as the shell says it. (Its own line: Ctrl-C ends
# the rest of a line of commands too.)
tmux_ send-keys -t keys "echo status=\$?; stty -g >mode.after" Enter
screen_shows "status=130"
eventually test -s "$work/mode.after"
cmp "$work/mode.before" "$work/mode.after"
echo "in tmux: Left and Backspace named, Ctrl-C ends it and the terminal's mode is back"
