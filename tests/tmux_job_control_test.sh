#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# The game under a job-control shell, outside the foreground, as a shell
# user meets it: started with &, then brought to the foreground or killed;
# stopped with Ctrl-Z, then continued in the background, then brought back
# or killed. In each case the shell's terminal mode (stty -g) is the
# shell's own whenever the game is not in the foreground, the alternate
# screen is off, and a stopped or background game uses no CPU. Played in
# the shell named (bash, zsh, fish or dash); one case, or all of them.
set -euo pipefail
binary=$1
shell=$2
only_case=${3:-}
socket="tolvi-job-control-test-$$"
tmux_() { tmux -u -L "$socket" "$@"; }
work=$(mktemp -d)
# The shells keep their history in a home of their own, which goes last.
mkdir "$work/home"
trap 'tmux_ kill-server 2>/dev/null || true; sleep 0.2; rm -rf "$work" 2>/dev/null || true' EXIT

pane=shell
polls=100
source "$(dirname "$0")/tmux_helpers.sh"

# What differs between the shells: how each is started with no start-up
# files and the prompt "$ ", the word its jobs list says of a stopped job,
# how it ends a job (a stopped one too, so TERM goes with CONT), how it
# names the last command's status, and whether a stty run while a job is
# stopped reaches the job at fg (zsh and fish give a job back the modes it
# stopped with).
case $shell in
  bash)
    shell_command="bash --norc --noprofile -i"
    stopped_word=Stopped
    kill_the_job="kill %1"
    last_status='$?'
    stty_reaches_the_job=yes
    ;;
  zsh)
    shell_command="zsh -f -i"
    stopped_word=suspended
    kill_the_job="kill %1"
    last_status='$?'
    stty_reaches_the_job=no
    ;;
  fish)
    # fish has no %job words of its own for kill: the job's group is asked of it.
    shell_command="fish --no-config -i -C 'function fish_prompt; echo -n \"\\$ \"; end'"
    stopped_word=stopped
    kill_the_job="kill -TERM -- -(jobs -g %1); kill -CONT -- -(jobs -g %1)"
    last_status='$status'
    stty_reaches_the_job=no
    ;;
  dash)
    shell_command="dash -i"
    stopped_word=Stopped
    kill_the_job="kill %1; kill -CONT %1"
    last_status='$?'
    stty_reaches_the_job=yes
    ;;
  *)
    echo "no such shell: $shell" >&2
    exit 2
    ;;
esac
skip_without "$shell"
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

# The game's process: the shell's child running the binary, from the
# process tree, whatever the shell says of its jobs.
game_pid_now() {
  local shell_pid
  shell_pid=$(pane_value pane_pid)
  pgrep -P "$shell_pid" -x "$(basename "$binary" | cut -c 1-15)" | head -n 1
}

has_a_game() { [ -n "$(game_pid_now)" ]; }

game_pid() {
  if ! eventually has_a_game; then
    echo "$case_name: no game among the shell's children" >&2
    return 1
  fi
  game_pid_now
}

# Hundredths of a second of CPU (user and system) the process has used:
# from /proc's fields 14 and 15 (after the name in brackets) where there is
# a /proc; the BSDs and macOS have none, and their ps gives the time as
# [[days-]hours:]minutes:seconds.hundredths.
cpu_hundredths() {
  if [ -r "/proc/$1/stat" ]; then
    sed 's/.*) //' "/proc/$1/stat" | awk -v tick="$(getconf CLK_TCK)" '{ print int(($12 + $13) * 100 / tick) }'
  else
    ps -o time= -p "$1" | awk -F '[-:]' '{ seconds = 0; for (i = 1; i <= NF; i++) seconds = seconds * (i == NF - 2 && NF == 4 ? 24 : 60) + $i
      print int(seconds * 100) }'
  fi
}

# A game that is stopped or in the background sleeps: at most 10 ms of CPU
# over a second.
expect_idle() {
  local before after allowed
  allowed=1
  before=$(cpu_hundredths "$1")
  sleep 1
  after=$(cpu_hundredths "$1")
  if [ $((after - before)) -gt "$allowed" ]; then
    echo "$case_name: the game used $((after - before))0 ms of CPU in a second out of the foreground" >&2
    return 1
  fi
}

# The process's state as ps's first letter gives it, on Linux as on the BSDs.
process_state_is() { [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c 1)" = "$2" ]; }

# The process is in state T, and the shell's list of jobs says so.
expect_stopped() {
  if ! eventually process_state_is "$1" T; then
    echo "$case_name: the game is not stopped" >&2
    return 1
  fi
  at_prompt "jobs >$work/jobs"
  grep -qF -- "$stopped_word" "$work/jobs" && return 0
  echo "$case_name: the shell's jobs do not say $stopped_word:" >&2
  cat "$work/jobs" >&2
  return 1
}

# Ended: gone, or a zombie its shell has not reaped yet (dash reaps only
# when it next runs a command).
process_is_gone() { ! kill -0 "$1" 2>/dev/null || process_state_is "$1" Z; }

expect_gone() {
  eventually process_is_gone "$1" && return 0
  echo "$case_name: the game did not end" >&2
  return 1
}

# Each case has a tmux server of its own: a new one on the old socket could
# meet the old one still going away.
start_shell() {
  tmux_ kill-server 2>/dev/null || true
  socket="tolvi-job-control-test-$$-$played"
  tmux_ -f /dev/null new-session -d -s shell -x 80 -y 24 \
    "env -i PATH=/usr/bin:/bin HOME=$work/home TERM=screen PS1='$ ' $shell_command"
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
  at_prompt "echo status=$last_status >$work/status"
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
  at_prompt "$kill_the_job"
  expect_gone "$pid"
  expect_pane alternate_on 0
  expect_shell_mode "$with_tostop"
  at_prompt "stty -tostop"
}

started_in_the_background_then_killed() {
  start_in_the_background "$shell_mode_at_start"
  at_prompt "$kill_the_job"
  expect_gone "$pid"
  expect_pane alternate_on 0
  expect_shell_mode "$shell_mode_at_start"
}

# Ctrl-Z at the main menu, then bg: the game in the background.
stopped_then_in_the_background() {
  tmux_ send-keys -t shell "$binary" Enter
  screen_shows "Mitä hauat?"
  expect_pane alternate_on 1
  pid=$(game_pid)
  tmux_ send-keys -t shell C-z
  expect_stopped "$pid"
  expect_pane alternate_on 0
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
  at_prompt "$kill_the_job"
  expect_gone "$pid"
  expect_pane alternate_on 0
  expect_shell_mode "$shell_mode_at_start"
}

# Ctrl-Z with an answer begun, the terminal's erase key moved, then fg:
# the game's editor takes the new key at once, in the answer it was on.
stopped_then_stty_then_fg() {
  tmux_ send-keys -t shell "$binary" Enter
  screen_shows "Mitä hauat?"
  pid=$(game_pid)
  tmux_ send-keys -t shell 4
  screen_shows "Lopettaa"
  tmux_ send-keys -t shell C-z
  expect_stopped "$pid"
  at_prompt "stty erase '^X'"
  tmux_ send-keys -t shell fg Enter
  screen_shows "Mitä hauat?"
  expect_pane alternate_on 1
  if [ "$stty_reaches_the_job" = no ]; then
    echo "$case_name: $shell gives the job back the keys it stopped with: the old erase key still erases"
    tmux_ send-keys -t shell BSpace
  else
    tmux_ send-keys -t shell C-x
  fi
  tmux_ send-keys -t shell 2 Enter
  screen_shows "Lisää inffoa"
  tmux_ send-keys -t shell x
  screen_shows "   3.Lopettaa"
  quit_from_the_menu
  at_prompt "stty erase '^?'"
}

cases=(
  stopped_then_stty_then_fg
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
played=0
for case_name in "${cases[@]}"; do
  case_name="$shell: $case_name"
  start_shell
  shell_mode_at_start=$(shell_mode)
  "${case_name#*: }"
  played=$((played + 1))
  echo "$case_name: passed"
done
echo "$played job-control cases passed in $shell"
