#!/usr/bin/env bash
# How long the engine takes to answer a stop with its move, with its helper
# threads: a UCI session that starts `go infinite` from each position of a
# short list, sends `stop` after a pause that varies from search to search,
# and times the wait for `bestmove`. Prints every figure's median and the
# worst.
#
#   tools/stopDelay.sh [engine [threads [searches]]]   (default build/kestrova, 8, 40)
set -euo pipefail

engine=${1:-build/kestrova}
threads=${2:-8}
searches=${3:-40}
[ -x "$engine" ] || { echo "no engine at $engine (make build)" >&2; exit 2; }

fens=("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 10"
  "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - - 7 19"
  "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 11"
  "r1bq1r1k/b1p1npp1/p2p3p/1p6/3PP3/1B2NN2/PP3PPP/R2Q1RK1 w - - 1 16")

stamp() {
  local t=$EPOCHREALTIME
  printf -v "$1" '%s' "${t//[.,]/}"
}

awaitLine() {
  local line
  while IFS= read -r -t 30 line <&"${ENGINE[0]}"; do
    [[ $line == "$1"* ]] && return 0
  done
  echo "no line starting with '$1' arrived" >&2
  exit 1
}

coproc ENGINE { exec "$engine" 2>/dev/null; }
printf 'uci\nsetoption name Threads value %s\nisready\n' "$threads" >&"${ENGINE[1]}"
awaitLine readyok
delays=()
for ((i = 0; i < searches; ++i)); do
  printf 'position fen %s\ngo infinite\n' "${fens[i % ${#fens[@]}]}" >&"${ENGINE[1]}"
  # 100 to 1,000 ms of search, by a fixed pattern.
  sleep "0.$(((i * 37 % 9) + 1))"
  stamp t0
  printf 'stop\n' >&"${ENGINE[1]}"
  awaitLine bestmove
  stamp t1
  delays+=($((t1 - t0)))
done
printf 'quit\n' >&"${ENGINE[1]}"
wait "$ENGINE_PID" || true
printf '%s\n' "${delays[@]}" | sort -n | awk -v threads="$threads" '{ v[NR] = $1 }
  END { printf "%d threads, %d stops: median %.2f ms, worst %.2f ms\n", threads, NR, v[int((NR + 1) / 2)] / 1000, v[NR] / 1000 }'
