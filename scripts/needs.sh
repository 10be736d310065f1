# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Sourced by the scripts: makes sure Debian packages are installed, installing
# the missing ones when running as root, or saying what to install. A
# package of another architecture (libncurses-dev:arm64) brings that
# architecture into dpkg's list first.
need_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "tolvi: these packages are needed: ${missing[*]}" >&2
    echo "tolvi: install them with: sudo apt-get install ${missing[*]}" >&2
    if [[ " ${missing[*]}" == *:* ]]; then
      echo "tolvi: (another architecture's packages need sudo dpkg --add-architecture and apt-get update first)" >&2
    fi
    exit 1
  fi
  local architecture
  for package in "${missing[@]}"; do
    [[ $package == *:* ]] || continue
    architecture=${package#*:}
    if ! dpkg --print-foreign-architectures | grep -qxF "$architecture"; then
      echo "tolvi: adding the architecture $architecture" >&2
      dpkg --add-architecture "$architecture"
    fi
  done
  echo "tolvi: installing ${missing[*]}" >&2
  # Another program installing at the same time holds dpkg's lock: wait for
  # it a while rather than fail at once.
  local wait=(-o DPkg::Lock::Timeout=600)
  if ! DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" update -qq >&2 ||
    ! DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -qq "${missing[@]}" >&2; then
    echo "tolvi: could not install ${missing[*]} (is another package manager still running?)" >&2
    exit 1
  fi
}
