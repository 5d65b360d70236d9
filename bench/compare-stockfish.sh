#!/usr/bin/env bash
# Kestrova side by side with Debian's Stockfish on this machine: perft time,
# search speed, start-up and memory. Each ratio is the median of pairs run in
# turn (Kestrova, Stockfish, Kestrova, ...), so that a machine whose speed
# drifts while the script runs still gives comparable pairs.
#
#   bench/compare-stockfish.sh            # 5 pairs of each figure
#   REPS=9 BUILD_DIR=build bench/compare-stockfish.sh
#
# Run from anywhere after `make`; it reads the binaries of BUILD_DIR (default
# build) and installs the stockfish package when it is missing.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=$ROOT/${BUILD_DIR:-build}
REPS=${REPS:-5}
STARTUP_REPS=${STARTUP_REPS:-15}

die() {
  echo "compare-stockfish: $*" >&2
  exit 1
}

STOCKFISH=$(command -v stockfish || true)
[ -n "$STOCKFISH" ] || [ ! -x /usr/games/stockfish ] || STOCKFISH=/usr/games/stockfish
if [ -z "$STOCKFISH" ] || [ ! -x /usr/bin/time ]; then
  [ "$(id -u)" = 0 ] || die "run 'sudo apt-get install -y stockfish time' first"
  (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq stockfish time) >/dev/null ||
    die "apt-get install -y stockfish time failed"
  STOCKFISH=/usr/games/stockfish
fi
for tool in kestrova kestrova-probe kestrova-bench; do
  [ -x "$BUILD/$tool" ] || die "$BUILD/$tool is missing: run make first"
done

# Sets the variable named $1 to the microseconds since the epoch, without a
# subshell whose fork would be timed too; the locale may write the decimal
# point as a comma.
stamp() {
  local t=$EPOCHREALTIME
  printf -v "$1" '%s' "${t//[.,]/}"
}

# The middle of the numbers on standard input (the mean of the two middle ones
# for an even count).
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

calc() { awk "BEGIN { printf \"$1\\n\", $2 }"; }

# Reads lines from the coprocess until one starts with $1; its text is left in REPLY_LINE.
awaitLine() {
  local line
  while IFS= read -r -t 60 line <&"${PEER[0]}"; do
    if [[ $line == "$1"* ]]; then
      REPLY_LINE=$line
      return 0
    fi
  done
  die "no line starting with '$1' arrived"
}

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

echo "Kestrova / Stockfish $("$STOCKFISH" quit 2>/dev/null | awk '{ print $2; exit }') on $(nproc) cores;" \
  "medians of $REPS interleaved pairs ($STARTUP_REPS for start-up)"

# --- perft --------------------------------------------------------------
# Kestrova: the whole probe process (its start-up included). Stockfish: from
# `go perft` to its node total in a process that has loaded its network.
perftNames=(startpos kiwipete endgame)
perftFens=("startpos" "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -"
  "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -")
perftDepths=(6 5 7)

coproc PEER { exec "$STOCKFISH" 2>/dev/null; }
printf 'uci\nisready\n' >&"${PEER[1]}"
awaitLine readyok
for ((rep = 0; rep < REPS; ++rep)); do
  for i in 0 1 2; do
    fen=${perftFens[i]} depth=${perftDepths[i]}
    stamp t0
    ours=$("$BUILD/kestrova-probe" perft "$fen" "$depth")
    stamp t1
    if [ "$fen" = startpos ]; then position="position startpos"; else position="position fen $fen"; fi
    printf '%s\ngo perft %s\n' "$position" "$depth" >&"${PEER[1]}"
    awaitLine "Nodes searched"
    stamp t2
    theirs=${REPLY_LINE##* }
    [ "$ours" = "$theirs" ] || die "perft ${perftNames[i]} depth $depth: Kestrova $ours, Stockfish $theirs"
    echo "$ours" >"$TMP/perft$i.nodes"
    echo $((t1 - t0)) >>"$TMP/perft$i.ours"
    echo $((t2 - t1)) >>"$TMP/perft$i.theirs"
    calc %.4f "$((t1 - t0)) / $((t2 - t1))" >>"$TMP/perft$i.ratio"
    done
done
printf 'quit\n' >&"${PEER[1]}"
wait "$PEER_PID" || true

for i in 0 1 2; do
  printf 'perft %-9s d%d %10d nodes  %6.3f s vs %6.3f s   ratio %.2f x  (target <= 0.5)\n' "${perftNames[i]}" \
    "${perftDepths[i]}" "$(cat "$TMP/perft$i.nodes")" "$(calc %.6f "$(median <"$TMP/perft$i.ours") / 1e6")" \
    "$(calc %.6f "$(median <"$TMP/perft$i.theirs") / 1e6")" "$(median <"$TMP/perft$i.ratio")"
done

# --- search speed -------------------------------------------------------
# Both programs' own figures: kestrova-bench at its default depth, Stockfish's
# single-threaded bench with a 16 MB table to depth 13.
for ((rep = 0; rep < REPS; ++rep)); do
  /usr/bin/time -f %M -o "$TMP/bench.peak" "$BUILD/kestrova-bench" >"$TMP/bench.out"
  read -r total _ nps _ < <(tail -n 1 "$TMP/bench.out")
  theirs=$("$STOCKFISH" bench 16 1 13 2>&1 >/dev/null | awk '/Nodes\/second/ { print $NF }')
  [ -n "$theirs" ] || die "Stockfish's bench printed no Nodes/second"
  echo "$total" >"$TMP/bench.total"
  echo "$nps" >>"$TMP/bench.ours"
  echo "$theirs" >>"$TMP/bench.theirs"
  calc %.4f "$nps / $theirs" >>"$TMP/bench.ratio"
  cat "$TMP/bench.peak" >>"$TMP/bench.peaks"
done
printf 'bench nps  %d nodes  %.2f M vs %.2f M nps   ratio %.2f x  (target >= 8)\n' "$(cat "$TMP/bench.total")" \
  "$(calc %.4f "$(median <"$TMP/bench.ours") / 1e6")" "$(calc %.4f "$(median <"$TMP/bench.theirs") / 1e6")" \
  "$(median <"$TMP/bench.ratio")"

# --- start-up, book load and memory --------------------------------------
# Start-up: from starting the process until the feature line (Kestrova) or
# uciok (Stockfish) has arrived. With the book the engine runs in the source
# tree, where kesbook.pgn is; without it in an empty directory.
startEngine() {
  cd "$1"
  coproc PEER { exec "$BUILD/kestrova" 2>/dev/null; }
  printf 'xboard\nprotover 2\n' >&"${PEER[1]}"
  awaitLine feature
}

mkdir "$TMP/nobook"
for ((rep = 0; rep < STARTUP_REPS; ++rep)); do
  (
    stamp t0
    startEngine "$ROOT"
    stamp t1
    echo $((t1 - t0)) >>"$TMP/start.book"
    grep -E '^Vm(RSS|HWM)' "/proc/$PEER_PID/status" | awk '{ print $2 }' | paste -sd ' ' >"$TMP/start.memory"
    # One book load: `new` followed by `xboard`, less an `xboard` alone.
    for ((k = 0; k < 3; ++k)); do
      stamp t0
      printf 'xboard\n' >&"${PEER[1]}"
      awaitLine feature
      stamp t1
      printf 'new\nxboard\n' >&"${PEER[1]}"
      awaitLine feature
      stamp t2
      echo $((t1 - t0)) >>"$TMP/echo.times"
      echo $((t2 - t1)) >>"$TMP/new.times"
    done
    printf 'quit\n' >&"${PEER[1]}"
    wait "$PEER_PID" || true
  )
  (
    stamp t0
    startEngine "$TMP/nobook"
    stamp t1
    echo $((t1 - t0)) >>"$TMP/start.nobook"
    printf 'quit\n' >&"${PEER[1]}"
    wait "$PEER_PID" || true
  )
  (
    stamp t0
    coproc PEER { exec "$STOCKFISH" 2>/dev/null; }
    printf 'uci\n' >&"${PEER[1]}"
    awaitLine uciok
    stamp t1
    echo $((t1 - t0)) >>"$TMP/start.theirs"
    printf 'quit\n' >&"${PEER[1]}"
    wait "$PEER_PID" || true
  )
  calc %.4f "$(tail -n 1 "$TMP/start.book") / $(tail -n 1 "$TMP/start.theirs")" >>"$TMP/start.ratio"
done
printf 'start-up  %.1f ms with book (target < 5), %.1f ms without; Stockfish uci %.1f ms   ratio %.3f x\n' \
  "$(calc %.4f "$(median <"$TMP/start.book") / 1000")" "$(calc %.4f "$(median <"$TMP/start.nobook") / 1000")" \
  "$(calc %.4f "$(median <"$TMP/start.theirs") / 1000")" "$(median <"$TMP/start.ratio")"
printf 'book load (new)  %.2f ms\n' \
  "$(calc %.4f "($(median <"$TMP/new.times") - $(median <"$TMP/echo.times")) / 1000")"
read -r rss hwm <"$TMP/start.memory"
printf 'memory  after start-up VmRSS %.1f MB, VmHWM %.1f MB; kestrova-bench at its end VmHWM %.1f MB\n' \
  "$(calc %.4f "$rss / 1024")" "$(calc %.4f "$hwm / 1024")" "$(calc %.4f "$(median <"$TMP/bench.peaks") / 1024")"
