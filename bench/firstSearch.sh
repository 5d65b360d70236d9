#!/usr/bin/env bash
# Times what a user waits for at the start of a game, from outside the engine
# (UCI, no book): start-up to uciok and to the feature line, the first
# search of a new process with the default tables, and, with a large hash,
# the wait for readyok and the first searches after it. Each figure is the
# median of RUNS fresh processes (default 5; the large-hash ones 3).
#
#   bench/firstSearch.sh [engine [hash MB [threads]]]   (default build/kestrova, 6144, 1)
#
# The large hash takes that much memory for a few seconds per run: check
# that the machine has it free.
set -euo pipefail

engine=$(realpath "${1:-build/kestrova}")
hashMb=${2:-6144}
threads=${3:-1}
runs=${RUNS:-5}
bigRuns=${BIG_RUNS:-3}
[ -x "$engine" ] || { echo "no engine at $engine (make build)"; exit 2; }
dir=$(mktemp -d /tmp/kestrova-first-XXXXXX)
trap 'rm -rf "$dir"' EXIT
cd "$dir"  # no book here

now() { echo "${EPOCHREALTIME/./}"; }  # microseconds
ms() { echo $((($2 - $1 + 500) / 1000)); }

# Starts the engine as a coprocess; $start is the moment before it starts.
open() {
  start=$(now)
  coproc ENGINE { exec "$engine"; }
}
# Reads engine lines until one starts with $1; sets $at to the moment it came
# and $line to it.
waitLine() {
  while IFS= read -r -t 120 -u "${ENGINE[0]}" line; do
    if [[ $line == "$1"* ]]; then
      at=$(now)
      return 0
    fi
  done
  echo "no line starting '$1' from the engine" >&2
  exit 1
}
close() {
  echo quit >&"${ENGINE[1]}"
  wait "$ENGINE_PID" || true
}
median() { tr -s " " "\n" | sed "/^$/d" | sort -n | awk "{v[NR] = \$1} END {print v[int((NR + 1) / 2)]}"; }

# The first search of a new process with the default tables, its go sent as
# soon as readyok came, or as soon as uciok came (a front end that does not
# ask whether the engine is ready): when its third iteration was reported
# (100 when it never was) and when its move came.
firstSearch() {
  open
  printf 'uci\n%s' "$1" >&"${ENGINE[1]}"
  waitLine "$2"
  printf 'setoption name OwnBook value false\nposition startpos\ngo movetime 100\n' >&"${ENGINE[1]}"
  go=$(now)
  local depth3=none
  while IFS= read -r -t 120 -u "${ENGINE[0]}" line; do
    [[ $line == "info depth 3 "* && $depth3 == none ]] && depth3=$(ms "$go" "$(now)")
    [[ $line == bestmove* ]] && break
  done
  firstDone+=" $(ms "$go" "$(now)")"
  # A search that never reported depth 3 counts as the whole 100 ms late.
  firstInfo+=" ${depth3/none/100}"
  close
}
startUci="" startXboard=""
for ((i = 0; i < runs; i++)); do
  open
  echo uci >&"${ENGINE[1]}"
  waitLine uciok
  startUci+=" $(ms "$start" "$at")"
  close
  open
  printf 'xboard\nprotover 2\n' >&"${ENGINE[1]}"
  waitLine feature
  startXboard+=" $(ms "$start" "$at")"
  close
done
echo "start-up to uciok: $(median <<<"$startUci") ms (runs:$startUci)"
echo "start-up to the feature line: $(median <<<"$startXboard") ms (runs:$startXboard)"
for after in readyok uciok; do
  firstInfo="" firstDone=""
  for ((i = 0; i < runs; i++)); do
    if [ $after = readyok ]; then firstSearch $'isready\n' readyok; else firstSearch "" uciok; fi
  done
  echo "new process, go movetime 100 at once after $after: depth 3 reported after $(median <<<"$firstInfo") ms" \
    "(runs:$firstInfo), bestmove after $(median <<<"$firstDone") ms (runs:$firstDone)"
done

for search in "go depth 10" "go movetime 200"; do
  ready="" took=""
  for ((i = 0; i < bigRuns; i++)); do
    open
    printf 'uci\nsetoption name OwnBook value false\nsetoption name Threads value %s\n' "$threads" >&"${ENGINE[1]}"
    waitLine uciok
    set=$(now)
    printf 'setoption name Hash value %s\nisready\n' "$hashMb" >&"${ENGINE[1]}"
    waitLine readyok
    ready+=" $(ms "$set" "$at")"
    printf 'position startpos\n%s\n' "$search" >&"${ENGINE[1]}"
    go=$(now)
    waitLine bestmove
    took+=" $(ms "$go" "$at")"
    close
  done
  echo "Hash $hashMb, Threads $threads: readyok after $(median <<<"$ready") ms (runs:$ready)," \
    "then $search took $(median <<<"$took") ms (runs:$took)"
done
