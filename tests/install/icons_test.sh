#!/bin/bash
# The committed PNGs must be what packaging/render-icons.sh makes of the SVG
# now, pixel for pixel: an SVG changed without re-rendering fails here.
# Argument: source folder.
set -euo pipefail
source_dir="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$source_dir/packaging/render-icons.sh" "$tmp"
for rendered in "$tmp"/*.png; do
  committed="$source_dir/data/icons/$(basename "$rendered")"
  [ -f "$committed" ] || { echo "FAIL: $committed is missing" >&2; exit 1; }
  # compare prints the number of differing pixels on stderr.
  differing="$(compare -metric AE "$committed" "$rendered" null: 2>&1 || true)"
  [ "$differing" = 0 ] || { echo "FAIL: $committed differs in $differing pixels" >&2; exit 1; }
done
[ "$(ls "$source_dir/data/icons" | wc -l)" = "$(ls "$tmp" | wc -l)" ] ||
  { echo "FAIL: data/icons holds sizes render-icons.sh does not make" >&2; exit 1; }
