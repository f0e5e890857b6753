#!/bin/sh
# Builds the libFuzzer targets with clang and runs each for a fixed time,
# starting from the checked-in seed corpus. Usage: scripts/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="${FUZZ_BUILD:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRIFOGRAF_FUZZ=ON -DGRIFOGRAF_TESTS=OFF -DGRIFOGRAF_BENCH=OFF >/dev/null
cmake --build "$build"
status=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target" | sed 's/^fuzz_//')
  work=$(mktemp -d)
  echo "fuzz: $name for ${seconds}s"
  # The working corpus is a copy, so runs never grow the checked-in seeds.
  if ! QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=4096 \
       -print_final_stats=1 "$work" "fuzz/corpus/$name" >"$work.log" 2>&1; then
    status=1
    tail -40 "$work.log"
  fi
  grep -E "^stat::number_of_executed_units|^Done" "$work.log" || true
  rm -rf "$work" "$work.log"
done
exit $status
