#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# The game under a job-control shell, outside the foreground, as a shell
# user meets it: started with &, then brought to the foreground or killed;
# stopped with Ctrl-Z, then continued in the background, then brought back
# or killed. In each case the shell's terminal mode (stty -g) is the
# shell's own whenever the game is not in the foreground, the alternate
# screen is off, and a stopped or background game uses no CPU. Played in
# bash, and in zsh where it is installed.
set -euo pipefail
binary=$1
only_case=${2:-}  # one case of those below, or all of them
socket="tolvi-job-control-test-$$"
tmux_() { tmux -u -L "$socket" "$@"; }
work=$(mktemp -d)
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

pane=shell
polls=100
source "$(dirname "$0")/tmux_helpers.sh"
skip_without_a_terminal

# Runs a command at the shell's prompt and waits until it has finished.
at_prompt() {
  rm -f "$work/done"
  tmux_ send-keys -t shell "$1; touch $work/done" Enter
  eventually test -e "$work/done" && return 0
  echo "$case_name: the shell did not run: $1" >&2
  tmux_ capture-pane -p -t shell >&2
  return 1
}

# The shell's terminal mode now, as a command run from it sees it.
shell_mode() {
  at_prompt "stty -g >$work/mode"
  cat "$work/mode"
}

expect_shell_mode() {
  local now
  now=$(shell_mode)
  if [ "$now" != "$1" ]; then
    echo "$case_name: the terminal's mode is not the shell's: $now, not $1" >&2
    return 1
  fi
}

# The game's process, from the shell's own list of its jobs.
game_pid() {
  at_prompt "jobs -p >$work/pid"
  head -n 1 "$work/pid"
}

# Ticks of CPU (user and system) the process has used: /proc's fields 14
# and 15, after the name in brackets.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }

# A game that is stopped or in the background sleeps: at most 10 ms of CPU
# over a second.
expect_idle() {
  local before after allowed
  allowed=$(($(getconf CLK_TCK) / 100))
  before=$(cpu_ticks "$1")
  sleep 1
  after=$(cpu_ticks "$1")
  if [ $((after - before)) -gt "$allowed" ]; then
    echo "$case_name: the game used $((after - before)) ticks of CPU in a second out of the foreground" >&2
    return 1
  fi
}

process_state_is() { [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -d ' ' -f 1)" = "$2" ]; }

# The shell says so at its next prompt; the process is in state T.
expect_stopped() {
  at_prompt ":"
  screen_shows "Stopped"
  eventually process_state_is "$1" T && return 0
  echo "$case_name: the game is not stopped" >&2
  return 1
}

process_is_gone() { ! kill -0 "$1" 2>/dev/null; }

expect_gone() {
  eventually process_is_gone "$1" && return 0
  echo "$case_name: the game did not end" >&2
  return 1
}

# Each case has a tmux server of its own: a new one on the old socket could
# meet the old one still going away.
start_shell() {
  tmux_ kill-server 2>/dev/null || true
  socket="tolvi-job-control-test-$$-$played-$1"
  case $1 in
    bash) command="bash --norc --noprofile -i" ;;
    zsh) command="zsh -f -i" ;;
  esac
  tmux_ -f /dev/null new-session -d -s shell -x 80 -y 24 "env -i PATH=/usr/bin:/bin TERM=screen PS1='$ ' $command"
  screen_shows '$'
  expect_pane alternate_on 0
}

# From the main menu: a whole game, then quit.
play_a_whole_game() {
  tmux_ send-keys -t shell 1 Enter
  screen_shows "Istut nyt saunan lauteilla."
  tmux_ send-keys -t shell x
  screen_shows "4.Lopetetaan."
  tmux_ send-keys -t shell 4 Enter
  screen_shows "Pelasit 1 kierrosta"
  tmux_ send-keys -t shell x
  screen_shows "   3.Lopettaa"
  quit_from_the_menu
}

quit_from_the_menu() {
  tmux_ send-keys -t shell 3 Enter
  screen_shows "Jatka painamalla"
  tmux_ send-keys -t shell x
  expect_pane alternate_on 0
  at_prompt "echo status=\$? >$work/status"
  [ "$(cat "$work/status")" = status=0 ] || {
    echo "$case_name: the game ended with $(cat "$work/status")" >&2
    return 1
  }
}

# Each case begins at the shell's prompt, its mode saved in shell_mode_at_start.

# tolvi &: the game stops at once, leaving the terminal in the mode given
# (the shell's) and on the shell's screen; pid is the game's.
start_in_the_background() {
  tmux_ send-keys -t shell "$binary &" Enter
  pid=$(game_pid)
  expect_stopped "$pid"
  expect_pane alternate_on 0
  expect_shell_mode "$1"
}

started_in_the_background_then_fg() {
  start_in_the_background "$shell_mode_at_start"
  expect_idle "$pid"
  tmux_ send-keys -t shell fg Enter
  screen_shows "Mitä hauat?"
  expect_pane alternate_on 1
  play_a_whole_game
  expect_shell_mode "$shell_mode_at_start"
}

started_in_the_background_with_tostop_then_killed() {
  at_prompt "stty tostop"
  local with_tostop
  with_tostop=$(shell_mode)
  start_in_the_background "$with_tostop"
  at_prompt "kill %1"
  expect_gone "$pid"
  expect_pane alternate_on 0
  expect_shell_mode "$with_tostop"
  at_prompt "stty -tostop"
}

started_in_the_background_then_killed() {
  start_in_the_background "$shell_mode_at_start"
  at_prompt "kill %1"
  expect_gone "$pid"
  expect_pane alternate_on 0
  expect_shell_mode "$shell_mode_at_start"
}

# Ctrl-Z at the main menu, then bg: the game in the background.
stopped_then_in_the_background() {
  tmux_ send-keys -t shell "$binary" Enter
  screen_shows "Mitä hauat?"
  expect_pane alternate_on 1
  tmux_ send-keys -t shell C-z
  screen_shows "Stopped"
  expect_pane alternate_on 0
  pid=$(game_pid)
  at_prompt bg
  sleep 0.3
  expect_pane alternate_on 0
  expect_idle "$pid"
  expect_shell_mode "$shell_mode_at_start"
}

stopped_then_bg_then_fg() {
  stopped_then_in_the_background
  tmux_ send-keys -t shell fg Enter
  screen_shows "Mitä hauat?"
  expect_pane alternate_on 1
  quit_from_the_menu
  expect_shell_mode "$shell_mode_at_start"
}

stopped_then_bg_then_killed() {
  stopped_then_in_the_background
  at_prompt "kill %1"
  expect_gone "$pid"
  expect_pane alternate_on 0
  expect_shell_mode "$shell_mode_at_start"
}

cases=(
  started_in_the_background_then_fg
  started_in_the_background_with_tostop_then_killed
  started_in_the_background_then_killed
  stopped_then_bg_then_fg
  stopped_then_bg_then_killed
)
if [ -n "$only_case" ]; then
  [[ " ${cases[*]} " == *" $only_case "* ]] || { echo "no such case: $only_case" >&2; exit 2; }
  cases=("$only_case")
fi
shells=(bash)
command -v zsh >/dev/null && shells+=(zsh)
played=0
for shell in "${shells[@]}"; do
  for case_name in "${cases[@]}"; do
    case_name="$shell: $case_name"
    start_shell "$shell"
    shell_mode_at_start=$(shell_mode)
    "${case_name#*: }"
    played=$((played + 1))
    echo "$case_name: passed"
  done
done
command -v zsh >/dev/null || echo "zsh is not installed: the cases were played in bash only"
echo "$played job-control cases passed"
