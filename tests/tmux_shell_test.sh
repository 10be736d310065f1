#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# The game started from an interactive shell under tmux, as a player starts
# it: it plays on the alternate screen, Ctrl-Z gives the shell its screen
# back and fg brings the game's screen back as it was (a half-typed answer
# too, and after a change of the window's size), bg leaves the shell's
# terminal mode alone, and after the game the shell's screen and scrollback
# are as they were.
set -euo pipefail
binary=$1
socket="tolvi-shell-test-$$"
tmux_() { tmux -u -L "$socket" "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT

pane=shell
polls=100
source "$(dirname "$0")/tmux_helpers.sh"
skip_without_a_terminal

screen_lacks() {
  if tmux_ capture-pane -p -t shell | grep -qF -- "$1"; then
    echo "the screen still shows: $1" >&2
    tmux_ capture-pane -p -t shell >&2
    return 1
  fi
}

tmux_ -f /dev/null new-session -d -s shell -x 80 -y 24 "env -i PATH=/usr/bin:/bin TERM=screen PS1='$ ' bash --norc --noprofile -i"
screen_shows '$'
# The shell's own output, more than a screen of it, so some is in the
# scrollback.
tmux_ send-keys -t shell 'seq 1 60 | sed "s/^/line /"' Enter
screen_shows "line 60"
history_before=$(pane_value history_size)
[ "$history_before" -gt 0 ]
shell_screen=$(tmux_ capture-pane -p -t shell)

tmux_ send-keys -t shell "$binary" Enter
screen_shows "Mitä hauat?"
expect_pane alternate_on 1
screen_lacks "line 60"

tmux_ send-keys -t shell 2 Enter
screen_shows "Jatka painamalla mitä tahansa näppäintä . . ."
game_screen=$(tmux_ capture-pane -p -t shell)

# Ctrl-Z: the shell and its screen, the game stopped.
tmux_ send-keys -t shell C-z
expect_pane alternate_on 0
screen_shows "line 60"
screen_shows "Stopped"
tmux_ send-keys -t shell 'echo the shell answers' Enter
screen_shows "the shell answers"

# fg: the game's screen, drawn again as it was, still waiting for a key.
tmux_ send-keys -t shell fg Enter
expect_pane alternate_on 1
screen_shows "Lisää inffoa löydät readmesta"
sleep 0.3
[ "$(tmux_ capture-pane -p -t shell)" = "$game_screen" ] || {
  echo "the game's screen came back otherwise:" >&2
  tmux_ capture-pane -p -t shell >&2
  exit 1
}
tmux_ send-keys -t shell x
screen_shows "   3.Lopettaa"

# A half-typed answer is on the screen drawn again after Ctrl-Z and fg, and
# after a change of the window's size.
tmux_ send-keys -t shell 1 2
screen_is() { [ "$(tmux_ capture-pane -p -t shell)" = "$1" ]; }
screen_is_stable() {
  eventually screen_is "$1" && return 0
  echo "the screen is not the one expected:" >&2
  tmux_ capture-pane -p -t shell >&2
  return 1
}
for i in $(seq 50); do
  tmux_ capture-pane -p -t shell | grep -qx 12 && break
  sleep 0.1
done
menu_screen=$(tmux_ capture-pane -p -t shell)
tmux_ send-keys -t shell C-z
expect_pane alternate_on 0
tmux_ send-keys -t shell fg Enter
expect_pane alternate_on 1
screen_is_stable "$menu_screen"
tmux_ resize-window -t shell -x 70 -y 22
sleep 0.3
screen_is_stable "$menu_screen"
tmux_ resize-window -t shell -x 80 -y 24
sleep 0.3
screen_is_stable "$menu_screen"
# Ctrl-U takes it back; the menu's answer is then 3.
tmux_ send-keys -t shell C-u 3 Enter
screen_shows "Jatka painamalla"

# Ctrl-Z at that key wait, then bg: the game in the background leaves the
# shell's terminal mode alone, so a command line is echoed once, by the
# shell.
tmux_ send-keys -t shell C-z
expect_pane alternate_on 0
tmux_ send-keys -t shell bg Enter
sleep 0.5
tmux_ send-keys -t shell 'echo once' Enter
screen_shows "once"
if ! tmux_ capture-pane -p -t shell | grep -qx '\$ echo once'; then
  echo "the command line was not echoed once:" >&2
  tmux_ capture-pane -p -t shell >&2
  exit 1
fi
tmux_ send-keys -t shell fg Enter
expect_pane alternate_on 1
screen_shows "Jatka painamalla"
tmux_ send-keys -t shell x

# Back at the shell: its screen as it was, and nothing of the game's. (The
# shell's lines since may have pushed the first answer up into the
# scrollback.)
expect_pane alternate_on 0
tmux_ capture-pane -p -S - -t shell | grep -qF "the shell answers"
screen_lacks "Mitä hauat?"
tmux_ send-keys -t shell 'echo status=$?' Enter
screen_shows "status=0"
[ "$(pane_value history_size)" -ge "$history_before" ]
tmux_ capture-pane -p -S - -t shell | grep -qx "line 1"
# The lines of the shell's screen from before the game are all still there,
# in order.
history=$(tmux_ capture-pane -p -S - -t shell)
case "$history" in
  *"$shell_screen"*) ;;
  *)
    echo "the shell's screen from before the game is gone:" >&2
    echo "$history" >&2
    exit 1
    ;;
esac
echo "the shell's screen and scrollback survived the game, and Ctrl-Z and fg"
