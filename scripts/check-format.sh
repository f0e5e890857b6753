#!/bin/sh
# Fails when a C++ file of the project is not as clang-format (the checked-in
# .clang-format) writes it, and names the lines. Usage: scripts/check-format.sh
set -eu
cd "$(dirname "$0")/.."
if [ -d .git ] || [ -f .git ]; then
  git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
else
  find . -path ./build\* -prune -o -path ./web/node_modules -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
fi
