# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Sourced by the tmux tests, which set tmux_ (tmux on their own socket),
# pane and polls first.

# A tool a test needs and the machine lacks: the test says which and is
# skipped (ctest's code 77), so every machine runs the same set of tests.
skip_without() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed" >&2
      exit 77
    fi
  done
}

# A build chroot may have no /dev/pts, and then tmux has no terminal to
# give the game: the test says so and is skipped (ctest's code 77).
skip_without_a_terminal() {
  skip_without tmux script
  if ! script -q -c true /dev/null </dev/null >/dev/null 2>&1; then
    echo "no pseudo-terminal can be made here: skipped" >&2
    exit 77
  fi
}

# Polls the pane until it shows the text, a tenth of a second at a time.
screen_shows() {
  local i
  for i in $(seq "$polls"); do
    if tmux_ capture-pane -p -t "$pane" | grep -qF -- "$1"; then
      return 0
    fi
    sleep 0.1
  done
  echo "the screen never showed: $1" >&2
  tmux_ capture-pane -p -t "$pane" >&2
  return 1
}

# Polls until the command succeeds, a tenth of a second at a time.
eventually() {
  local i
  for i in $(seq "$polls"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# One of tmux's values for the pane (alternate_on, history_size, ...).
pane_value() { tmux_ display-message -p -t "$pane" "#{$1}"; }

pane_value_is() { [ "$(pane_value "$1")" = "$2" ]; }

# Polls until the pane's value is the one expected.
expect_pane() {
  eventually pane_value_is "$1" "$2" && return 0
  echo "${case_name:+$case_name: }$1 is $(pane_value "$1"), not $2" >&2
  tmux_ capture-pane -p -t "$pane" >&2
  return 1
}
