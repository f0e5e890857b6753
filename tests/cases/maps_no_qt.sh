#!/bin/sh
# Fails if any of the programs named maps a Qt library (by ldd).
status=0
for program in "$@"; do
  libraries=$(ldd "$program") || { echo "ldd failed on $program"; exit 1; }
  if printf '%s\n' "$libraries" | grep -i 'libQt'; then
    echo "$program maps Qt"
    status=1
  else
    echo "$program: no Qt among $(printf '%s\n' "$libraries" | wc -l) libraries"
  fi
done
exit $status
