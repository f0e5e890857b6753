#!/bin/sh
# One command from a fresh Debian 12 machine (as root) to a running program or
# a full test run:
#   ./build.sh run    install what is missing, build, start the window
#   ./build.sh test   install what is missing, build, run every test
set -eu
cd "$(dirname "$0")"
scripts/setup-debian.sh
export GRIFOGRAF_SETUP_DONE=1
case "${1:-}" in
  run)   exec make --no-print-directory run ;;
  test)  exec make --no-print-directory test ;;
  check) exec make --no-print-directory check ;;
  wasm)  exec make --no-print-directory wasm ;;
  bench) exec make --no-print-directory bench ;;
  *) echo "usage: ./build.sh run|test|check|wasm|bench" >&2; exit 2 ;;
esac
