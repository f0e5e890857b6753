#!/bin/bash
# Builds the .deb from the configured build folder, unpacks it into a clean
# folder and checks its control fields, its files and the unpacked command.
# Arguments: build folder, version.
set -euo pipefail
build="$1" VERSION="$2"
. "$(dirname "$0")/lib.sh"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/cpack" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb="$tmp/cpack/grifograf_${VERSION}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$tmp/cpack")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = grifograf ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
# Names only, one a line: "libc6 (>= 2.34), fonts-dejavu-core" -> libc6, fonts-dejavu-core.
depends="$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')"
needed="libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-dejavu-core qt6-translations-l10n"
for package in $needed; do
  grep -qx "$package" <<<"$depends" || fail "Depends lacks $package: $(field Depends)"
done
# A version bound on libc6 comes only from dpkg-shlibdeps reading the binaries.
field Depends | grep -q 'libc6 (>= ' || fail "Depends were not computed: $(field Depends)"

dpkg -x "$deb" "$tmp/root"
check_tree "$tmp/root"
for program in "$tmp"/root/usr/bin/* "$tmp"/root/usr/libexec/grifograf/*; do
  if readelf --section-headers "$program" | grep -q '\.debug_info'; then
    fail "$(basename "$program") is not stripped"
  fi
done

cli="$tmp/root/usr/bin/grifograf-cli"
env LC_ALL=ru_RU.UTF-8 "$cli" >"$tmp/ru.txt"
env LC_ALL=C.UTF-8 "$cli" >"$tmp/c.txt"
[ "$(head -n 1 "$tmp/ru.txt")" = $'1\t36,4' ] || fail "ru_RU first line: $(head -n 1 "$tmp/ru.txt")"
[ "$(head -n 1 "$tmp/c.txt")" = $'1\t36.4' ] || fail "C first line: $(head -n 1 "$tmp/c.txt")"
[ "$(wc -l <"$tmp/ru.txt")" = 21 ] || fail "the default table has $(wc -l <"$tmp/ru.txt") lines"
[ "$(tail -n 1 "$tmp/ru.txt")" = $'21\t455,1' ] || fail "ru_RU last line: $(tail -n 1 "$tmp/ru.txt")"

# The picture needs what Qt loads at run time, not only what it links: the
# offscreen platform plugin and the fonts of the fret numbers.
env LC_ALL=C.UTF-8 "$cli" --bmp "$tmp/picture.bmp" >/dev/null 2>"$tmp/bmp.err" ||
  fail "--bmp: $(cat "$tmp/bmp.err")"
[ -z "$(cat "$tmp/bmp.err")" ] || fail "--bmp wrote to stderr: $(cat "$tmp/bmp.err")"
# 500 x 1097 pixels of 4 bytes after the 14- and 40-byte headers.
[ "$(head -c 2 "$tmp/picture.bmp")" = BM ] || fail "the picture is not a BMP file"
[ "$(stat -c %s "$tmp/picture.bmp")" = 2194054 ] || fail "the picture has $(stat -c %s "$tmp/picture.bmp") bytes"
