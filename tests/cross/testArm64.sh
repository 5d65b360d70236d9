#!/usr/bin/env bash
# The arm64 build under qemu-user: perft of the three standard positions,
# the bench signature and fixed-depth searches alike with the x86-64 build's.
#
#   tests/cross/testArm64.sh ARM64_DIR X86_64_BUILD_DIR
set -euo pipefail

source=$(cd "$(dirname "$0")/../.." && pwd)
arm64=$(realpath "$1")
native=$(realpath "$2")
run="qemu-aarch64 -L /usr/aarch64-linux-gnu"
[ -x "$arm64/kestrova" ] || { echo "no $arm64/kestrova (make arm64)"; exit 2; }

echo "== perft of the three standard positions"
work=$(mktemp -d /tmp/kestrova-arm64-XXXXXX)
trap 'rm -rf "$work"' EXIT
grep -v '^#' "$source/tests/data/perft.epd" | head -3 >"$work/standard.epd"
$run "$arm64/kestrova-probe" suite "$work/standard.epd" | tail -1 | tee "$work/perft.out"
grep -q ' 0 failed' "$work/perft.out" || { echo "FAILED: perft"; exit 1; }

echo "== bench signature"
signature=$($run "$arm64/kestrova-bench" | tail -1 | cut -d' ' -f1)
[ "$signature" = "$(cat "$source/bench/signature")" ] || { echo "FAILED: bench signature $signature"; exit 1; }
echo "kestrova-bench under qemu-aarch64: $signature"

echo "== fixed-depth searches, arm64 and x86-64"
"$source/tests/cross/compareSearch.sh" "$native/kestrova" "$run $arm64/kestrova"
echo "test-arm64: all passed"
