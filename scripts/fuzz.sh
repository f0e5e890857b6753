#!/bin/sh
# Builds the libFuzzer targets with clang and runs them side by side for a
# fixed time, each from the checked-in seed corpus. Usage: scripts/fuzz.sh [SECONDS]
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build="${FUZZ_BUILD:-build-fuzz}"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRIFOGRAF_FUZZ=ON -DGRIFOGRAF_TESTS=OFF -DGRIFOGRAF_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
names=""
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  target="$build/fuzz/fuzz_$name"
  [ -x "$target" ] || { echo "fuzz: no fuzzer for the corpus $corpus" >&2; exit 1; }
  names="$names $name"
  mkdir "$work/$name"
  echo "fuzz: $name for ${seconds}s"
  # The working corpus is a copy, so runs never grow the checked-in seeds.
  (QT_QPA_PLATFORM=offscreen "$target" -max_total_time="$seconds" -max_len=4096 \
     -rss_limit_mb=4096 -print_final_stats=1 "$work/$name" "$corpus" >"$work/$name.log" 2>&1
   echo $? >"$work/$name.status") &
done
wait
status=0
for name in $names; do
  if [ "$(cat "$work/$name.status")" != 0 ]; then
    status=1
    echo "fuzz: $name failed" >&2
    tail -40 "$work/$name.log"
  fi
  echo "fuzz: $name"
  grep -E "^stat::number_of_executed_units|^Done" "$work/$name.log" || true
done
exit $status
