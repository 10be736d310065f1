#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# What a person sees in a real terminal emulator: the game under tmux, read
# back from the screen as characters, ä and ö included. A Windows .exe runs
# under Wine, whose console then stands between the game and tmux.
set -euo pipefail
binary=$1
socket="tolvi-test-$$"
tmux_() { tmux -u -L "$socket" "$@"; }
command="$binary"
polls=100
cleanup() { tmux_ kill-server 2>/dev/null || true; }
case "$binary" in
  *.exe)
    WINEPREFIX=$(mktemp -d)
    # Wine's console writes to tmux in the locale's character set.
    export WINEPREFIX WINEDEBUG=-all LC_ALL=C.UTF-8
    wineboot --init >/dev/null 2>&1 || true
    command="wine $binary"
    polls=300
    cleanup() {
      tmux_ kill-server 2>/dev/null || true
      wineserver -k 2>/dev/null || true
      rm -rf "$WINEPREFIX"
    }
    ;;
esac
trap cleanup EXIT

pane=game
source "$(dirname "$0")/tmux_helpers.sh"
skip_without_a_terminal

tmux_ -f /dev/null new-session -d -s game -x 80 -y 24 "$command; echo exit=\$?; sleep 60"
screen_shows "Mitä hauat?"
screen_shows "   3.Lopettaa"
# The title is the first line of a cleared screen.
[ "$(tmux_ capture-pane -p -t game | head -n 1)" = "                Tolvi!" ]

# The line break of the answer must not end the key wait.
tmux_ send-keys -t game 2 Enter
screen_shows "Lisää inffoa löydät readmesta"
screen_shows "Jatka painamalla mitä tahansa näppäintä . . ."
sleep 0.5
tmux_ capture-pane -p -t game | grep -qF "Lisää inffoa löydät readmesta"
tmux_ send-keys -t game x
screen_shows "   3.Lopettaa"

tmux_ send-keys -t game 1 Enter
screen_shows "Istut nyt saunan lauteilla."
screen_shows "Jatka painamalla mitä tahansa näppäintä . . ."
tmux_ send-keys -t game x
screen_shows "Kestävyys:10/10"
tmux_ send-keys -t game 2 Enter
screen_shows "Kierros numero:1"
screen_shows "Pisteet:-60"
tmux_ send-keys -t game 3 Enter
screen_shows "Pulahdit uimasille!"
tmux_ send-keys -t game x
screen_shows "Pisteet:-170"
tmux_ send-keys -t game 4 Enter
screen_shows "Sait -170 pistettä"
tmux_ send-keys -t game x
screen_shows "Mitä hauat?"
# An answer that wrapped past the right edge, erased back over it: the
# screen shows what the answer holds, 77 digits and X on one row. (Wine's
# console edits the .exe's answers itself.)
if [[ $binary != *.exe ]]; then
  tmux_ send-keys -t game -l "$(printf '7%.0s' $(seq 85))"
  screen_shows "$(printf '7%.0s' $(seq 80))"
  for _ in $(seq 8); do tmux_ send-keys -t game BSpace; done
  tmux_ send-keys -t game X
  mended() {
    tmux_ capture-pane -p -t game | grep -qx "$(printf '7%.0s' $(seq 77))X" &&
      ! tmux_ capture-pane -p -t game | grep -qx '77*'
  }
  eventually mended || {
    echo "the wrapped answer was not erased as it is held" >&2
    tmux_ capture-pane -p -t game >&2
    exit 1
  }
  tmux_ send-keys -t game C-u
fi
tmux_ send-keys -t game 3 Enter
screen_shows "Jatka painamalla"
tmux_ send-keys -t game x
screen_shows "exit=0"
echo "the screens showed as expected"
