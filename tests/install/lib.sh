# Shared by the install tests: the installed file list and the checks that an
# installed tree (from `cmake --install` or from the .deb) must pass.
# Callers set VERSION and source this file.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Every file under usr/, sorted as `sort` does in the C locale.
expected_files() {
  {
    echo bin/grifograf
    echo bin/grifograf-cli
    echo libexec/grifograf/grifograf-cli-qt
    echo share/applications/grifograf.desktop
    echo share/doc/grifograf/README.md
    echo share/doc/grifograf/copyright
    echo share/icons/hicolor/128x128/apps/grifograf.png
    echo share/icons/hicolor/16x16/apps/grifograf.png
    echo share/icons/hicolor/24x24/apps/grifograf.png
    echo share/icons/hicolor/256x256/apps/grifograf.png
    echo share/icons/hicolor/32x32/apps/grifograf.png
    echo share/icons/hicolor/48x48/apps/grifograf.png
    echo share/icons/hicolor/64x64/apps/grifograf.png
    echo share/icons/hicolor/scalable/apps/grifograf.svg
    echo share/man/man1/grifograf.1.gz
    echo share/man/man1/grifograf-cli.1.gz
    echo share/metainfo/io.github.grifograf.Grifograf.metainfo.xml
  } | LC_ALL=C sort
}

desktop_key() {
  sed -n "s/^$1=//p" "$2"
}

# check_tree ROOT: ROOT holds usr/ as a package would put it on the system;
# the check writes its notes beside ROOT, as ROOT.*.
check_tree() {
  root="$1"
  [ "$(find "$root" -mindepth 1 -maxdepth 1)" = "$root/usr" ] ||
    fail "files outside usr/: $(find "$root" -mindepth 1 -maxdepth 1)"
  expected_files >"$root.expected"
  (cd "$root/usr" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) \
    >"$root.installed"
  diff -u "$root.expected" "$root.installed" >&2 || fail "installed files differ from the list"

  # The menu entry must start an installed program and name an installed icon.
  entry="$root/usr/share/applications/grifograf.desktop"
  icon="$(desktop_key Icon "$entry")"
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fail "the entry's icon '$icon' is not installed"
  program="$(desktop_key Exec "$entry")"
  [ -x "$root/usr/bin/$program" ] || fail "the entry's program '$program' is not installed"
  # validate-tree also finds the metainfo's launchable among the tree's entries.
  appstreamcli validate-tree --no-net "$root" >"$root.appstream" 2>&1 ||
    { cat "$root.appstream" >&2; fail "appstreamcli validate-tree"; }

  # The licence as Debian's own parser reads a copyright file, strictly.
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/check_copyright.py" \
    "$root/usr/share/doc/grifograf/copyright" || fail "the copyright file"

  version="$("$root/usr/bin/grifograf-cli" --version)"
  [ "$version" = "grifograf-cli $VERSION" ] || fail "installed --version printed '$version'"

  # grifograf-cli links no Qt and prints the table itself; a file that needs
  # Qt it leaves to grifograf-cli-qt, found beside it in the installed tree.
  cli="$root/usr/bin/grifograf-cli"
  qt_cli="$root/usr/libexec/grifograf/grifograf-cli-qt"
  ! readelf --dynamic "$cli" | grep -q 'NEEDED.*libQt' ||
    fail "grifograf-cli links Qt: $(readelf --dynamic "$cli" | grep 'NEEDED.*libQt')"
  readelf --dynamic "$qt_cli" | grep -q 'NEEDED.*libQt6Gui' || fail "grifograf-cli-qt does not link QtGui"
  env LC_ALL=C.UTF-8 "$cli" --frets 2 --html "$root.html" >"$root.table" 2>"$root.err" ||
    fail "the installed grifograf-cli --html: $(cat "$root.err")"
  [ "$(head -c 5 "$root.html")" = '<pre>' ] || fail "the installed --html wrote no page"
  [ "$(cat "$root.table")" = $'1\t36.4\n2\t70.7' ] || fail "the installed --html printed $(cat "$root.table")"
}
