#!/bin/sh
# Installs the Debian 12 packages that building, running and testing Grifograf
# need, and only those that are missing, and the browser page's npm packages
# (web/, pinned by web/package-lock.json) when they are missing or older than
# the lock file. Prints what it installs.
set -eu

packages="
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xdotool x11-utils imagemagick
  clang libclang-rt-14-dev
  libmpfr-dev emscripten
  desktop-file-utils appstream dpkg-dev librsvg2-bin
  libdxflib-dev poppler-utils python3-ezdxf locales python3-debian
  nodejs chromium
"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

# Debian's nodejs comes without npm; a node packaged with its own npm needs none.
if ! command -v npm >/dev/null 2>&1; then
  missing="$missing npm"
fi

if [ -z "$missing" ]; then
  echo "setup: all build and test packages are present"
else
  echo "setup: installing:$missing"
  if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
  else
    SUDO=
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# The page's packages, exactly as locked, from npm's own configured registry.
web="$(dirname "$0")/../web"
if [ ! -f "$web/node_modules/.package-lock.json" ] ||
   [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  echo "setup: installing the page's npm packages (npm ci in web/)"
  (cd "$web" && npm ci --no-audit --no-fund)
fi
