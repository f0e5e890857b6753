#!/bin/sh
# Renders the icon's PNG sizes from data/grifograf.svg into a folder (default
# data/icons). The window takes its icon from these PNGs, so it needs no SVG
# plugin at run time; re-run this after every change to the SVG and commit the
# result (the install tests compare them).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/data/icons}"
mkdir -p "$out"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$out/grifograf-$size.png" "$root/data/grifograf.svg"
done
