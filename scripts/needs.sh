# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 Tolvi!-tiimi
# Sourced by the scripts: makes sure what they need is there. With dpkg,
# Debian packages: the missing ones installed when running as root (without
# what they only recommend; the package lists updated only when one is not
# in them), or named for the user to install. A package of another
# architecture (libncurses-dev:arm64) brings that architecture into dpkg's
# list first. Without dpkg, the commands and headers those packages give
# are looked for instead, and named when missing.

# What a package gives, looked for on a system without dpkg: a command, or
# a header (<name>) as the C++ compiler finds it. A package not here can
# only be had as Debian's.
declare -A package_gives=([cmake]=cmake [ninja-build]=ninja [g++]=c++ [make]=make [git]=git
  [libncurses-dev]='<term.h>' [libboost-dev]='<boost/multiprecision/cpp_bin_float.hpp>')

need_what_packages_give() {
  local missing=() package gives
  for package in "$@"; do
    gives=${package_gives[$package]:-}
    if [ -z "$gives" ]; then
      missing+=("Debian's package $package")
    elif [[ $gives == "<"* ]]; then
      # Where Homebrew, the BSDs' ports and pkgsrc put headers, as the
      # configure step looks there too.
      printf '#include %s\n' "$gives" |
        c++ -x c++ -E -I/opt/homebrew/include -I/usr/local/include -I/usr/pkg/include - >/dev/null 2>&1 ||
        missing+=("the header $gives ($package)")
    else
      command -v "$gives" >/dev/null || missing+=("the command $gives ($package)")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "tolvi: no dpkg here, and these are not found:" >&2
  printf 'tolvi:   %s\n' "${missing[@]}" >&2
  exit 1
}

need_packages() {
  if ! command -v dpkg-query >/dev/null; then
    need_what_packages_give "$@"
    return
  fi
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
    echo "tolvi: install them with: sudo apt-get install --no-install-recommends ${missing[*]}" >&2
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
  if ! apt-cache show "${missing[@]}" >/dev/null 2>&1 &&
    ! DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" update -qq >&2; then
    echo "tolvi: could not update the package lists" >&2
    exit 1
  fi
  if ! DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -qq --no-install-recommends "${missing[@]}" >&2; then
    echo "tolvi: could not install ${missing[*]} (is another package manager still running?)" >&2
    exit 1
  fi
}
