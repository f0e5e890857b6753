#!/bin/bash
# Installs the build into a temporary DESTDIR under /usr and checks the tree.
# Arguments: build folder, version.
set -euo pipefail
build="$1" VERSION="$2"
. "$(dirname "$0")/lib.sh"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp/root" cmake --install "$build" --prefix /usr >"$tmp/install.log" ||
  { cat "$tmp/install.log" >&2; fail "cmake --install"; }
check_tree "$tmp/root"
