# Sourced by the scripts: makes sure Debian packages are installed, installing
# the missing ones when running as root, or saying what to install.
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
    exit 1
  fi
  echo "tolvi: installing ${missing[*]}" >&2
  DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
}
