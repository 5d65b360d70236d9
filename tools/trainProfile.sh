#!/usr/bin/env bash
# The training run of the profile-guided build: runs the instrumented
# programs of BUILD_DIR on the work the engine spends its time on (search,
# perft, start-up with the book) and writes their profile to PROFILE_DIR.
# Skipped while the profile is newer than the programs.
#   tools/trainProfile.sh BUILD_DIR PROFILE_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)
profile=$2
root=$(cd "$(dirname "$0")/.." && pwd)
stamp=$profile/trained

fresh=1
for program in kestrova kestrova-bench kestrova-probe; do
  [ -f "$stamp" ] && [ "$stamp" -nt "$bin/$program" ] || fresh=0
done
[ "$fresh" = 1 ] && exit 0

# Counts of an older build would not match the new code.
rm -rf "$profile"
mkdir -p "$profile"
echo "training the profile-guided build"
"$bin/kestrova-bench" 6 >/dev/null
"$bin/kestrova-probe" perft startpos 5 >/dev/null
"$bin/kestrova-probe" perft "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -" 4 >/dev/null
"$bin/kestrova-probe" perft "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -" 5 >/dev/null
# Start-up and book loads run where the shipped book is.
(cd "$root" && printf 'xboard\nprotover 2\nnew\nnew\nforce\nsetboard %s\nsd 5\ngo\nquit\n' \
  "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3" | "$bin/kestrova" >/dev/null)
touch "$stamp"
