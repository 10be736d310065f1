#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Plays a test of the page where what it needs is there, in the dev loop:
# the site scripts/web --build made, no older than the sources it is built
# from, the npm packages, and each program or file named; otherwise the
# test is skipped (77), saying what is missing and how to get it.
#   ready.sh SITE NEEDED... -- COMMAND...
set -euo pipefail
site=$1
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
skip() {
  echo "skipped: $1" >&2
  exit 77
}
[ -f "$site/tolvi.js" ] && [ -f "$site/index.html" ] || skip "no browser build in $site: scripts/web --build makes it"
newer=$(find "$root/app" "$root/game" "$root/console" "$root/web" -path "$root/web/node_modules" -prune -o \
  -type f -newer "$site/tolvi.wasm" -print -quit)
[ -z "$newer" ] || skip "$site is older than ${newer#"$root"/}: scripts/web --build builds it again"
[ -d "$root/web/node_modules/puppeteer-core" ] || skip "the npm packages are not installed: scripts/web --build installs them"
while [ "$1" != -- ]; do
  case $1 in
    /*) [ -e "$1" ] || skip "$1 is not there (scripts/other-fonts build/other-fonts makes it)" ;;
    firefox) command -v firefox-esr >/dev/null || command -v firefox >/dev/null || skip "Firefox is not installed" ;;
    *) command -v "$1" >/dev/null || skip "$1 is not installed" ;;
  esac
  shift
done
shift
exec "$@"
