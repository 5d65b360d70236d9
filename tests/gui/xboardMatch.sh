#!/usr/bin/env bash
# A short match in Debian's xboard, under xvfb-run, between the engine and
# Debian's fairymax: xboard speaks protocol 2 to both, reads the engine's
# "move X" lines and judges every move itself. The match passes when both
# games end with a result, the engine moved in "move X" lines, and xboard's
# debug file holds no "Illegal" and no "UNKNOWN".
#
#   tests/gui/xboardMatch.sh ENGINE [GAMES]
set -euo pipefail
engine=$(realpath "$1")
games=${2:-2}
for tool in /usr/games/xboard /usr/games/fairymax xvfb-run; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install xboard fairymax xvfb)"; exit 2; }
done
work=$(mktemp -d /tmp/kestrova-xboard-XXXXXX)
fail() {
  echo "FAIL: $*; xboard's files are kept in $work"
  exit 1
}
mkdir "$work/engine" "$work/opponent" "$work/home"

# Debian's fairymax 5.0b crashes now and then on "computer", which xboard
# sends to both engines of a machine match; the wrapper leaves that line out.
cat >"$work/fairymax.sh" <<'WRAP'
#!/bin/sh
sed -u '/^computer$/d' | /usr/games/fairymax "$@"
WRAP
chmod +x "$work/fairymax.sh"

# HOME keeps xboard's settings file out of the user's; the engine runs in an
# empty directory, so it searches from the first move.
HOME=$work/home timeout 600 xvfb-run -a /usr/games/xboard \
  -fcp "$engine" -fd "$work/engine" -scp "$work/fairymax.sh" -sd "$work/opponent" \
  -matchGames "$games" -tc 0:10 -inc 0.1 -defaultHashSize 16 -defaultCacheSizeEGTB 0 \
  -debug -nameOfDebugFile "$work/debug.txt" -saveGameFile "$work/games.pgn" \
  -autoCallFlag true -popupExitMessage false -saveSettingsOnExit false >"$work/xboard.out" 2>&1 ||
  fail "xboard exited with $? ($(tail -n 3 "$work/xboard.out"))"

debug=$work/debug.txt
[ -s "$debug" ] || fail "no debug file"
# xboard writes "xboard" and "protover 2" as one line to the engine.
grep -A1 '>first : xboard$' "$debug" | grep -q '^protover 2$' || fail "xboard did not send protover 2"
ours=$(grep -c '<first : move [a-h][1-8][a-h][1-8][nbrq]\?$' "$debug" || true)
[ "$ours" -ge 10 ] || fail "only $ours move lines from the engine"
if grep -n -e Illegal -e UNKNOWN "$debug" >"$work/faults.txt"; then
  fail "the debug file reports: $(head -n 5 "$work/faults.txt")"
fi
results=$(grep -c '^\[Result "\(1-0\|0-1\|1/2-1/2\)"\]' "$work/games.pgn" || true)
[ "$results" -eq "$games" ] || fail "$results of $games games ended with a result"
grep -q 'Error\|crash\|disconnect' "$work/games.pgn" && fail "a game ended by a fault: $(grep -m1 'Error\|crash' "$work/games.pgn")"
echo "xboard match: $games games, $ours engine moves, results: $(grep '^\[Result' "$work/games.pgn" | tr -d '[]"' | tr '\n' ' ')"
rm -rf "$work"
