#!/usr/bin/env bash
# Time to depth at several thread counts: runs `kestrova-bench -threads N
# DEPTH` for each count, ROUNDS times in turn (1, 2, 4, 8, 1, 2, ...), takes
# each position's median time to DEPTH over the rounds, and prints for each
# count their sum and its ratio to one thread's. A few positions can take most
# of one thread's time, so it also prints the ratio without the position that
# costs one thread the most, and the geometric mean of the positions' own
# ratios (of those that take one thread 50 ms or more).
#
#   bench/timeToDepth.sh                       # depth 10, 1 2 4 8 threads, 1 round
#   DEPTH=9 ROUNDS=3 THREADS="1 4" bench/timeToDepth.sh
#
# Run from anywhere after `make`; it reads BUILD_DIR (default build). Give it
# an otherwise idle machine: other work on the cores slows the larger counts
# most.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BENCH=${BENCH:-$ROOT/${BUILD_DIR:-build}/kestrova-bench}
DEPTH=${DEPTH:-10}
ROUNDS=${ROUNDS:-1}
THREADS=${THREADS:-1 2 4 8}
[ -x "$BENCH" ] || {
  echo "timeToDepth: $BENCH is missing: run make first" >&2
  exit 1
}
case " $THREADS " in *" 1 "*) ;; *) THREADS="1 $THREADS" ;; esac

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

for round in $(seq "$ROUNDS"); do
  for n in $THREADS; do
    "$BENCH" -threads "$n" "$DEPTH" >"$TMP/run-$n-$round"
    # One line per position that reached the depth: its number and milliseconds.
    awk '$1 ~ /^[0-9]+$/ && $4 == "ms" { print $1, $3 }' "$TMP/run-$n-$round" >"$TMP/times-$n-$round"
    sum=$(awk -v d="$DEPTH" '$1 == "depth" && $2 == d { print $3 }' "$TMP/run-$n-$round")
    echo "round $round  threads $n  depth $DEPTH in ${sum:-?} ms" >&2
  done
done

# Per thread count and position, the median over the rounds.
for n in $THREADS; do
  cat "$TMP"/times-"$n"-* | sort -k1,1n -k2,2n |
    awk '{ v[$1] = v[$1] " " $2 } END { for (p in v) { k = split(v[p], a, " "); print p, a[int((k + 1) / 2)] } }' |
    sort -n >"$TMP/median-$n"
done

worst=$(sort -k2,2n "$TMP/median-1" | tail -n 1 | cut -d' ' -f1)
printf 'depth %d, %d round(s), medians per position; position %s costs one thread the most\n' \
  "$DEPTH" "$ROUNDS" "$worst"
printf '%8s %12s %8s %18s %16s\n' threads "summed ms" ratio "ratio without $worst" "geomean, >= 50 ms"
for n in $THREADS; do
  join "$TMP/median-1" "$TMP/median-$n" | awk -v n="$n" -v w="$worst" '
    { one += $2; many += $3; if ($1 != w) { oneRest += $2; manyRest += $3 }
      if ($2 >= 50 && $3 > 0) { logs += log($3 / $2); counted++ } }
    END { printf "%8d %12d %8.3f %18.3f %16.3f\n", n, many, many / one, manyRest / oneRest,
          counted ? exp(logs / counted) : 0 }'
done
