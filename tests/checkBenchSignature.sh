#!/usr/bin/env bash
# Runs the bench at its default depth and compares its node total with the
# signature file. A change of the total is a change of the engine's
# behaviour: the commit that makes it says "Bench: N" and updates the file.
set -euo pipefail
bench=$1
expected=$(tr -d '[:space:]' <"$2")
last=$("$bench" | tail -n 1)
total=${last%% nodes*}
if [ "$total" != "$expected" ]; then
  echo "bench total $total, signature $expected ($last)"
  exit 1
fi
echo "bench signature $total"
