#!/bin/sh
# One command from a fresh Debian 12 machine (as root) to a running program or
# a full test run:
#   ./build.sh run    install what is missing, build, start the window
#   ./build.sh test   install what is missing, build, run every test
#   ./build.sh web    build the browser page and serve it on http://127.0.0.1:8080
set -eu
cd "$(dirname "$0")"
scripts/setup-debian.sh
export GRIFOGRAF_SETUP_DONE=1
case "${1:-}" in
  run)   exec make --no-print-directory run ;;
  test)  exec make --no-print-directory test ;;
  check) exec make --no-print-directory check ;;
  wasm)  exec make --no-print-directory wasm ;;
  web)   exec make --no-print-directory web ;;
  web-test) exec make --no-print-directory web-test ;;
  bench) exec make --no-print-directory bench ;;
  *) echo "usage: ./build.sh run|test|check|wasm|web|web-test|bench" >&2; exit 2 ;;
esac
