#!/usr/bin/env bash
# Measures what UCI_Elo gives, as the README's table of ratings: a benchmark
# (it takes hours of games), not a test.
#
#   bench/eloCalibration.sh [ENGINE]
#
# Above 1350 each rating plays Stockfish (Debian's, 15.1) held to the same
# UCI_Elo; below, each plays the next rating up, whose own measured rating
# then sets it (a chain from 1350 down); and the capture-everything player
# of the referee's test support plays the lowest ratings, as it is and with
# its --mate (a mate in one before any capture). The settings come from the
# environment:
#   GAMES=100 TC=10+0.1 CONCURRENCY=4      the games of each point
#   STOCKFISH_POINTS="1350 1500 1800 1900" against Stockfish, lowest first
#   CHAIN_POINTS="1200 1000 800 600"       down the chain from the lowest Stockfish point
#   CAPTURE_POINTS="600 700 800"           against the capturing player
#   MATE_CAPTURE_POINTS="600 700 800"      against it with --mate
#   SETTLED="1200 1288 96"                 start the chain from a rating measured before
#   STOCKFISH=/usr/games/stockfish OUT=/tmp/kestrova-elo
# A point left out of its list is not played (an empty list skips the kind).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
engine=${1:-$root/build/kestrova}
games=${GAMES:-100}
tc=${TC:-10+0.1}
concurrency=${CONCURRENCY:-4}
stockfish=${STOCKFISH:-/usr/games/stockfish}
out=${OUT:-/tmp/kestrova-elo}
stockfishPoints=${STOCKFISH_POINTS-1350 1500 1800 1900}
chainPoints=${CHAIN_POINTS-1200 1000 800 600}
capturePoints=${CAPTURE_POINTS-600 700 800}
mateCapturePoints=${MATE_CAPTURE_POINTS-600 700 800}
referee=$root/tools/referee/referee.js
capturer=$root/tools/referee/testSupport/captureEngine.js
mkdir -p "$out"
table=$out/table.tsv
: >"$table"

rated() { echo "--engine-option UCI_LimitStrength=true --engine-option UCI_Elo=$1"; }

# play NAME OPPONENT_SPEC ELO: one point's match, its summary in $out/NAME.
play() {
  # shellcheck disable=SC2046
  node "$referee" --engine "$engine" --engine-proto uci $(rated "$3") --opponent "$2" --games "$games" \
    --tc "$tc" --concurrency "$concurrency" --quiet --out "$out/$1" >"$out/$1.txt" || true
}

# row ELO OPPONENT_TEXT OPPONENT_RATING OPPONENT_ERROR SUMMARY: appends the row, prints its
# measured rating and error (the opponent's rating plus the difference; the errors add as
# independent ones do).
row() {
  node -e '
    const [elo, opponent, base, baseError, file, table] = process.argv.slice(1);
    const g = require(file).groups[0];
    const e = g.elo;
    const inf = (x) => (x === null ? Infinity : x);
    const half = e.error !== null ? e.error : Math.max(inf(e.high) - e.elo, e.elo - -inf(e.low));
    const error = Math.sqrt(half * half + Number(baseError) ** 2);
    const measured = Number(base) + e.elo;
    const text = (x) => (Number.isFinite(x) ? Math.round(x) : x > 0 ? "+inf" : "-inf");
    const line = [elo, opponent, g.games, `${g.wins}-${g.draws}-${g.losses}`, (100 * e.score).toFixed(1) + "%",
      `${text(measured)} ± ${text(error)}`].join("\t");
    require("fs").appendFileSync(table, line + "\n");
    console.error(line);
    console.log(`${measured} ${error}`);
  ' "$1" "$2" "$3" "$4" "$5" "$table"
}

# SETTLED="ASKED MEASURED ERROR" starts the chain from a rating measured before.
read -r settledAsked settledElo settledError <<<"${SETTLED:-}" || true
settledError=${settledError:-0}
for elo in $stockfishPoints; do
  play "sf-$elo" "sf$elo:uci:UCI_LimitStrength=true:UCI_Elo=$elo:Threads=1:Hash=16=$stockfish" "$elo"
  read -r measured error < <(row "$elo" "Stockfish 15.1 at UCI_Elo $elo" "$elo" 0 "$out/sf-$elo/summary.json")
  [ -z "$settledElo" ] && settledElo=$measured settledError=$error settledAsked=$elo
done

for elo in $chainPoints; do
  [ -z "$settledElo" ] && break
  play "chain-$elo" "elo$settledAsked:uci:UCI_LimitStrength=true:UCI_Elo=$settledAsked=$engine" "$elo"
  read -r measured error < <(row "$elo" "UCI_Elo $settledAsked (measured $(printf %.0f "$settledElo"))" \
    "$settledElo" "$settledError" "$out/chain-$elo/summary.json")
  settledElo=$measured settledError=$error settledAsked=$elo
done

# capture NAME ELO WHAT [ARGUMENT]: a rating against the capturing player.
capture() {
  play "$1" "capturer:uci=node $capturer${4:+ $4}" "$2"
  node -e '
    const g = require(process.argv[1]).groups[0];
    console.error(`UCI_Elo ${process.argv[2]} against the ${process.argv[3]}: ${g.wins}-${g.draws}-${g.losses}` +
      ` (the capturing player won ${g.losses} of ${g.games})`);
  ' "$out/$1/summary.json" "$2" "$3"
}
for elo in $capturePoints; do capture "capture-$elo" "$elo" "capturing player"; done
for elo in $mateCapturePoints; do capture "mate-capture-$elo" "$elo" "capturing player with --mate" --mate; done

echo "table (tab-separated) in $table" >&2
