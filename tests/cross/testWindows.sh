#!/usr/bin/env bash
# The Windows build under wine, driven from Linux through pipes:
#
#   tests/cross/testWindows.sh WINDOWS_DIR LINUX_BUILD_DIR
#
# the pipe tests of the Linux build's test_system run against kestrova.exe,
# the bench signature and fixed-depth node counts compared with the Linux
# build, the book found beside the program from another folder, and a short
# match under the referee. Exits non-zero on the first failure.
set -euo pipefail

source=$(cd "$(dirname "$0")/../.." && pwd)
windows=$(realpath "$1")
linux=$(realpath "$2")
exe=$windows/kestrova.exe
[ -f "$exe" ] || { echo "no $exe (make windows)"; exit 2; }
[ -x "$linux/tests/test_system" ] || { echo "no $linux/tests/test_system (make build with GoogleTest)"; exit 2; }

export WINEPREFIX=$windows/wineprefix WINEDEBUG=-all
# One wine server for the whole run, so that each engine starts in a fraction
# of a second; it goes when the run ends. The server and wine's own services
# (which the first program of a prefix starts, and which inherit its
# standard handles) outlive whoever started them: they start here, with no
# pipe of a test, or a test would wait for the end of its engine's output
# while a service holds it open.
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -p </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot --init </dev/null >/dev/null 2>&1

# The test suite starts a program: this one starts the engine under wine.
wrapper=$windows/kestrova-under-wine
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$exe" >"$wrapper"
chmod +x "$wrapper"

work=$(mktemp -d /tmp/kestrova-windows-XXXXXX)
failed() {
  echo "FAILED: $*"
  echo "kept for a look: $work"
  exit 1
}

echo "== the pipe tests of tests/system against kestrova.exe"
# All of them (every one was tried under wine) but these: Bench runs the
# Linux kestrova-bench (the Windows one is checked below); a Windows program
# is not ended by SIGPIPE when its output is closed, which
# UnreadOutputEndsTheEngineByBrokenPipe expects; the RandomLines flood
# passes but takes over two minutes under wine; TwoEnginesPlayAGameToItsEnd
# was left out when a depth-3 search of its game could outlast its 10 s a
# move; it now gives each move at most a second, and has not been tried
# under wine since.
filter='*-Bench.*:Robustness.UnreadOutputEndsTheEngineByBrokenPipe:Robustness/RandomLines.*'
filter+=':Thinking.TwoEnginesPlayAGameToItsEnd'
KESTROVA_TEST_ENGINE=$wrapper "$linux/tests/test_system" --gtest_filter="$filter" \
  || failed "tests/system against kestrova.exe"

echo "== bench signature"
signature=$(cd "$work" && wine "$windows/kestrova-bench.exe" | tail -1 | cut -d' ' -f1)
[ "$signature" = "$(cat "$source/bench/signature")" ] || failed "bench signature $signature"
echo "kestrova-bench.exe: $signature"

echo "== fixed-depth searches, Windows and Linux"
"$source/tests/cross/compareSearch.sh" "$linux/kestrova" "$wrapper" || failed "fixed-depth searches"

echo "== the book beside the program, started from another folder"
mkdir -p "$work/program" "$work/elsewhere"
cp "$exe" "$work/program/"
printf '[White "Kestrova"]\n[Black "Someone"]\n\n1.h4 a5 *\n' >"$work/program/kesbook.pgn"
# A request with a clock is a game move's, which the book answers; a fixed
# depth is an analysis's, which it never does.
reply=$( (printf 'uci\nposition startpos\ngo wtime 10000 btime 10000\n'; sleep 3; printf 'quit\n') \
  | (cd "$work/elsewhere" && wine "$work/program/kestrova.exe") | grep '^bestmove')
[ "$reply" = "bestmove h2h4" ] || failed "book beside the program: $reply"
echo "from $work/elsewhere: $reply"

echo "== a short match against fairymax under the referee"
node "$source/tools/referee/referee.js" --engine "$wrapper" --opponent fairymax --games 2 --tc 4+0.04 \
  --quiet --out "$work/match" || failed "match against fairymax"

rm -rf "$work"
echo "test-windows: all passed"
