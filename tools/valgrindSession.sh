#!/usr/bin/env bash
# A short game at a fast clock under valgrind's memcheck, with pondering on:
# the engine under test plays Black, a second engine (not under valgrind)
# finds White's moves. Each White move waits a second first, so that the
# ponder search is really running when "time", "otim" and the move stop it;
# at the end the input is closed while the engine ponders.
#
#   tools/valgrindSession.sh [engine [moves]]   (default build/kestrova, 6)
#
# Exits 0 when the game went through and memcheck found no error; otherwise
# the memcheck log and both transcripts stay in the printed directory.
set -euo pipefail

engine=$(realpath "${1:-build/kestrova}")
moves=${2:-6}
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)"; exit 2; }
[ -x "$engine" ] || { echo "no engine at $engine (make build)"; exit 2; }

dir=$(mktemp -d /tmp/kestrova-valgrind-XXXXXX)
cd "$dir"  # no book here, so pondering starts at once
mkfifo toBlack fromBlack toWhite fromWhite
valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --log-file=memcheck.log \
  "$engine" <toBlack >fromBlack 2>black.err &
blackPid=$!
"$engine" <toWhite >fromWhite 2>white.err &
whitePid=$!
exec 3>toBlack 4<fromBlack 5>toWhite 6<fromWhite
trap 'kill $blackPid $whitePid 2>/dev/null || true' EXIT

# Reads lines from descriptor $1 until a move line; prints the move. Stops
# the game at a result line.
nextMove() {
  local line
  while IFS= read -r -t 120 -u "$1" line; do
    echo "$line" >>"transcript.$1"
    # "move X" after "protover 2" (the engine under test), "N. ... X" without.
    if [[ $line =~ ^(move\ |[0-9]+\.\ \.\.\.\ )([a-h][1-8][a-h][1-8][nbrq]?)$ ]]; then
      echo "${BASH_REMATCH[2]}"
      return 0
    fi
    [[ $line =~ ^(1-0|0-1|1/2-1/2) ]] && return 1
  done
  echo "no move from descriptor $1 in time" >&2
  return 2
}

printf 'xboard\nprotover 2\nnew\nhard\nlevel 0 1 0\npost\n' >&3
printf 'xboard\nnew\nforce\nnopost\nsd 3\n' >&5
start=$SECONDS
played=0
while [ "$played" -lt "$moves" ]; do
  sleep 1
  # "force" only after the move: sent with "go", it would cancel a search
  # that reaches its first input poll.
  printf 'go\n' >&5
  white=$(nextMove 6) || break
  printf 'force\n' >&5
  printf 'time 500\notim 500\n%s\n' "$white" >&3
  black=$(nextMove 4) || break
  printf '%s\n' "$black" >&5
  played=$((played + 1))
  echo "move $played: $white $black"
done
sleep 1
printf 'quit\n' >&5
exec 3>&-  # the end of input while pondering ends the engine
set +e
wait $blackPid
status=$?
set -e
trap - EXIT
echo "moves played: $played, engine status: $status, $((SECONDS - start)) s"
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|no leaks are possible" memcheck.log | sed 's/^==[0-9]*== //'
if [ "$played" -eq "$moves" ] && [ "$status" -eq 0 ]; then
  rm -rf "$dir"
  exit 0
fi
echo "kept for a look: $dir (memcheck.log, transcript.4 of the engine, transcript.6 of White)"
exit 1
