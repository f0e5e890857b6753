#!/bin/bash
# The window's start-up as a person sees it: from the start of the process to
# the map of its window, on an Xvfb of its own, against a bare QMainWindow
# that shows one QLabel (bench/ui/bare_window.cpp). The two are run in pairs,
# the order swapped from one pair to the next, so that a change in the
# machine's load falls on both alike. Run it on a quiet machine; it prints
# the load average with the figures.
#
# Usage: bench/ui/first_map.sh [BUILD_DIR] [PAIRS] [WINDOW]
#        (default: build 40 BUILD_DIR/ui/grifograf; WINDOW, another build of
#        the window, to hold two of them to the same anchor)
set -euo pipefail
build="${1:-build}" pairs="${2:-40}"
watch="$build/bench/ui/first_map" bare="$build/bench/ui/bare_window"
window="${3:-$build/ui/grifograf}"
for program in "$watch" "$bare" "$window"; do
  [ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }
done
tmp="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# A display of its own, numbered by the server itself, nothing else on it.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.05
done
[ -s "$tmp/display" ] || { echo "Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$tmp/display")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# Each program's settings, caches and runtime folder start the same every run.
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_CACHE_HOME="$tmp/home/.cache"
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# One run before the measured ones, for the files' cache.
"$watch" "$bare" >/dev/null
"$watch" "$window" >/dev/null
for i in $(seq "$pairs"); do
  if ((i % 2)); then
    "$watch" "$bare" >>"$tmp/bare"
    "$watch" "$window" >>"$tmp/window"
  else
    "$watch" "$window" >>"$tmp/window"
    "$watch" "$bare" >>"$tmp/bare"
  fi
done

# The median and the quartiles of one set of times, in ms.
summary() {
  sort -g "$1" | awk '{ t[NR] = $1 } END {
    printf "median %7.2f ms   quartiles %7.2f %7.2f", t[int((NR + 1) / 2)], t[int((NR + 3) / 4)], t[int((3 * NR + 3) / 4)] }'
}
median() {
  sort -g "$1" | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}
echo "load average: $(cut -d ' ' -f 1-3 /proc/loadavg); $pairs pairs"
printf '%-32s %s\n' "bare QMainWindow with a QLabel" "$(summary "$tmp/bare")"
printf '%-32s %s\n' "grifograf" "$(summary "$tmp/window")"
# The ratio of each pair, and their median: a pair's two runs share the load.
paste "$tmp/window" "$tmp/bare" | awk '{ print $1 / $2 }' >"$tmp/ratios"
printf '%-32s %.3f (median of the pairs'"'"' ratios: %.3f)\n' "grifograf / bare, medians" \
  "$(awk -v w="$(median "$tmp/window")" -v b="$(median "$tmp/bare")" 'BEGIN { print w / b }')" \
  "$(median "$tmp/ratios")"
