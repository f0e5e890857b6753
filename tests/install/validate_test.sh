#!/bin/bash
# Checks the data files with the tools desktops and distributions use, and
# that they agree with each other and with the programs.
# Arguments: source folder, version, path of the built grifograf-cli.
set -euo pipefail
source_dir="$1" version="$2" cli="$3"
data="$source_dir/data"
entry="$data/grifograf.desktop"
metainfo="$data/io.github.grifograf.Grifograf.metainfo.xml"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Hints are advice only (Music "can be extended" with AudioVideo, which a
# calculator that plays no sound is not); errors and warnings fail.
report="$(desktop-file-validate --no-hints "$entry" 2>&1)" || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
report="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "appstreamcli: $report"

# The menu shows the window's caption.
grep -qx 'Name=Грифограф' "$entry" || fail "the entry's Name is not Грифограф"
categories="$(sed -n 's/^Categories=//p' "$entry" | tr ';' '\n' | sed '/^$/d')"
listed="$(sed -n 's|.*<category>\(.*\)</category>.*|\1|p' "$metainfo")"
[ "$categories" = "$listed" ] || fail "the entry's and the metainfo's categories differ"

# The licence: LICENSE is the GPL version 3 in full, which the metainfo
# names as the SPDX licence GPL-3.0-or-later.
cmp -s "$source_dir/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL-3.0 text"
license="$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$metainfo")"
[ "$license" = GPL-3.0-or-later ] || fail "the metainfo's project_license is '$license'"

# The newest release, listed first, and the manual pages name this version.
release="$(grep -o -m 1 '<release version="[^"]*"' "$metainfo" | cut -d '"' -f 2)"
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release, not $version"
for page in grifograf.1 grifograf-cli.1; do
  grep -q "^\.TH .* \"Grifograf $version\"" "$data/$page" || fail "$page does not name $version"
  # The check lintian makes: man reports every roff warning on stderr.
  warnings="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$data/$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$page: $warnings"
done

# Every option the command knows is in its manual page.
options="$("$cli" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)"
[ -n "$options" ] || fail "grifograf-cli --help lists no options"
for option in $options; do
  grep -qF -- "${option//-/\\-}" "$data/grifograf-cli.1" || fail "grifograf-cli.1 lacks $option"
done
