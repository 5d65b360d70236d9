#!/usr/bin/env bash
# Fixed-depth searches of two builds of the engine, compared line for line
# with the clock's figures left out: the same sources must search the same
# tree on every platform.
#
#   tests/cross/compareSearch.sh REFERENCE OTHER   (each a command that starts an engine)
set -euo pipefail

reference=$1
other=$2
work=$(mktemp -d /tmp/kestrova-compare-XXXXXX)
trap 'rm -rf "$work"' EXIT

# $1: the engine command, $2: the protocol's commands, $3: the last reply.
# The input stays open until that reply: its end would stop the search.
searchLines() {
  local out=$work/search.out
  rm -f "$out"
  {
    printf '%b' "$2"
    for _ in $(seq 1200); do grep -q "$3" "$out" 2>/dev/null && break; sleep 0.1; done
    printf 'quit\n'
  } | (cd "$work" && $1 >"$out")
  # The third figure of an xboard line is the time; UCI's currmove lines
  # come once a second has passed, so they follow the clock too.
  sed -E 's/ (nps|time) [0-9]+//g; s/^( *[0-9]+ +-?[0-9]+) +[0-9]+/\1 -/' "$out" | grep -v ' currmove ' \
    | grep -E '^ *[0-9]+ |^info depth|^bestmove|^move'
}

compare() {
  searchLines "$reference" "$2" "$3" >"$work/reference.lines"
  searchLines "$other" "$2" "$3" >"$work/other.lines"
  if ! diff "$work/reference.lines" "$work/other.lines"; then
    echo "FAILED: $1 differs"
    exit 1
  fi
  echo "$1: $(grep -c . "$work/reference.lines") lines alike, last: $(grep -v '^bestmove\|^move' "$work/reference.lines" | tail -1)"
}

positions=("startpos" "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
  "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1")
for p in "${positions[@]}"; do
  compare "UCI go depth 8, $p" "uci\nsetoption name OwnBook value false\nposition $p\ngo depth 8\n" '^bestmove'
done
compare "xboard sd 7 after 1.e4 c5" "xboard\nprotover 2\npost\nforce\ne2e4\nc7c5\nsd 7\ngo\n" '^move'
