#!/bin/sh
# Installs the Debian 12 packages that building, running and testing Grifograf
# need, and only those that are missing. Prints what it installs.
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
"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  echo "setup: all build and test packages are present"
  exit 0
fi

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
