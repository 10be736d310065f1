# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Sourced by the tmux tests, which set tmux_ (tmux on their own socket),
# pane and polls first.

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
