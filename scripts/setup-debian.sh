#!/bin/sh
# Installs the Debian 12 packages that building, running and testing Grifograf
# need, and only those that are missing, then unpacks Debian's source package
# of dxflib (the very version libdxflib-dev was built from) for the
# WebAssembly build, and installs the browser page's npm packages (web/,
# pinned by web/package-lock.json) when they are missing or older than the
# lock file. Prints what it installs.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

packages="
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  xvfb xdotool x11-utils imagemagick libxcb1-dev
  clang libclang-rt-14-dev
  libmpfr-dev emscripten
  desktop-file-utils appstream dpkg-dev librsvg2-bin
  libdxflib-dev poppler-utils python3-ezdxf locales python3-debian
  nodejs chromium firefox-esr webkit2gtk-driver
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

export DEBIAN_FRONTEND=noninteractive
if [ -z "$missing" ]; then
  echo "setup: all build and test packages are present"
else
  echo "setup: installing:$missing"
  if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
  else
    SUDO=
  fi
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# dxflib's sources, for the WebAssembly build: the source package of the
# installed libdxflib-dev, so both builds write DXF with the same code. apt
# fetches it with a source list of this project's own (the machine's own
# Debian sources, each read as deb-src), in a private state folder: the
# machine's apt configuration is left as it is. apt checks every file against
# the signed index.
dxflib_source=$(dpkg-query -W -f='${source:Package}' libdxflib-dev)
dxflib_version=$(dpkg-query -W -f='${source:Version}' libdxflib-dev)
dxflib_dir="$root/.cache/dxflib"
if [ "$(cat "$dxflib_dir/.version" 2>/dev/null || true)" != "$dxflib_version" ]; then
  echo "setup: fetching the source package $dxflib_source $dxflib_version"
  apt_dir="$root/.cache/apt-source"
  rm -rf "$apt_dir" "$dxflib_dir"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" \
           "$apt_dir/download"
  found=0
  for list in /etc/apt/sources.list.d/*.sources; do
    [ -f "$list" ] || continue
    sed -n 's/^Types:.*\bdeb\b.*$/Types: deb-src/; p' "$list" \
      > "$apt_dir/sources.list.d/$(basename "$list")"
    found=1
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb\([[:space:]]\)/deb-src\1/p' /etc/apt/sources.list > "$apt_dir/sources.list"
    found=1
  else
    : > "$apt_dir/sources.list"
  fi
  if [ "$found" -eq 0 ]; then
    echo "setup: no apt sources on this machine to fetch $dxflib_source from" >&2
    exit 1
  fi
  apt_options="-o Dir::Etc::SourceList=$apt_dir/sources.list
               -o Dir::Etc::SourceParts=$apt_dir/sources.list.d
               -o Dir::State::Lists=$apt_dir/lists -o Dir::Cache=$apt_dir/cache
               -o APT::Sandbox::User=$(id -un)"
  # shellcheck disable=SC2086
  apt-get $apt_options update -qq
  # shellcheck disable=SC2086
  (cd "$apt_dir/download" &&
   apt-get $apt_options source -qq --download-only "$dxflib_source=$dxflib_version")
  # The files' checksums are checked here as well; the signature, already
  # covered by apt's signed index, is left to apt.
  if ! dpkg-source -x "$apt_dir/download/"*.dsc "$dxflib_dir" > "$apt_dir/unpack.log" 2>&1; then
    cat "$apt_dir/unpack.log" >&2
    exit 1
  fi
  echo "$dxflib_version" > "$dxflib_dir/.version"
  rm -rf "$apt_dir" "$root/.cache/"*.orig.tar.*
fi

# The page's packages, exactly as locked, from npm's own configured registry.
web="$root/web"
if [ ! -f "$web/node_modules/.package-lock.json" ] ||
   [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
  echo "setup: installing the page's npm packages (npm ci in web/)"
  (cd "$web" && npm ci --no-audit --no-fund)
fi
