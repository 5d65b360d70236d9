#!/usr/bin/env bash
# The referee's pinned packages (its lockfile's), which the tests that run
# node with the referee's code need; without them node's own error names a
# module and not the step that installs it.
#
#   tests/refereePackages.sh SOURCE_DIR
set -euo pipefail
modules=$1/tools/referee/node_modules
for package in chess.js chessops; do
  if [ ! -f "$modules/$package/package.json" ]; then
    echo "the referee's package $package is not installed in $modules: run 'make referee-deps'"
    exit 1
  fi
done
