#!/bin/bash
# What a run of the batch command costs as a whole process, start-up included:
# grifograf-cli printing the default table (and its JSON, and the template's
# CSV) against a plain C++ program that prints the same 21 lines, each under
# `perf stat -r RUNS`. The other files it writes itself (--html, --svg, --bmp,
# which draws the picture as well) and the PDF, which it hands over to
# grifograf-cli-qt, are shown beside them. Run it on a quiet machine; it prints the load average with the figures.
#
# Usage: bench/cli/startup.sh [BUILD_DIR] [RUNS]     (default: build 20)
set -euo pipefail
build="${1:-build}" runs="${2:-20}"
cli="$build/cli/grifograf-cli"
[ -x "$cli" ] || { echo "no $cli: build it first" >&2; exit 1; }
command -v perf >/dev/null || { echo "perf is not installed (linux-perf)" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

"$cli" --decimal , >"$tmp/lines.txt"
{
  printf '#include <iostream>\nint main() {\n    std::cout << R"LINES('
  cat "$tmp/lines.txt"
  printf ')LINES";\n    return 0;\n}\n'
} >"$tmp/plain.cpp"
"${CXX:-c++}" -O2 -o "$tmp/plain" "$tmp/plain.cpp"
"$tmp/plain" | cmp -s - "$tmp/lines.txt" || { echo "the plain program prints other lines" >&2; exit 1; }

# perf stat's summary: the mean task-clock and elapsed time, in ms.
measure() {
  local label="$1"
  shift
  perf stat -r "$runs" -e task-clock -o "$tmp/stat" "$@" >/dev/null 2>&1 ||
    { echo "$label failed" >&2; exit 1; }
  local clock elapsed
  clock="$(sed -n 's/^ *\([0-9.,]*\) msec task-clock.*/\1/p' "$tmp/stat" | tr -d ,)"
  elapsed="$(sed -n 's/^ *\([0-9.]*\) +- .*seconds time elapsed.*/\1/p' "$tmp/stat")"
  printf '%-34s task-clock %8.2f ms   elapsed %8.2f ms\n' "$label" "$clock" \
    "$(awk -v s="$elapsed" 'BEGIN { print s * 1000 }')"
}

echo "load average: $(cut -d ' ' -f 1-3 /proc/loadavg); $runs runs each"
measure "plain C++, the same 21 lines" "$tmp/plain"
measure "grifograf-cli" "$cli" --decimal ,
measure "grifograf-cli --json" "$cli" --decimal , --json
# A regular file is replaced only once it is on the disk (fdatasync), which
# the elapsed time shows; /dev/null is written in place.
measure "grifograf-cli --csv /dev/null" "$cli" --decimal , --csv /dev/null
measure "grifograf-cli --csv FILE" "$cli" --decimal , --csv "$tmp/t.csv"
measure "grifograf-cli --html FILE" "$cli" --decimal , --html "$tmp/t.html"
measure "grifograf-cli --svg FILE" "$cli" --decimal , --svg "$tmp/t.svg"
measure "grifograf-cli --bmp FILE" "$cli" --decimal , --bmp "$tmp/t.bmp"
measure "grifograf-cli --pdf FILE (Qt)" "$cli" --decimal , --pdf "$tmp/t.pdf"
