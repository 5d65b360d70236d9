#!/usr/bin/env bash
# The layers, lowest first. A source folder may include headers of its own
# layer and of the layers below it, never of one above: the search cannot
# reach the protocol, the book cannot reach the search's front end. The two
# front ends, xboard and uci, stand side by side on the game they share:
# neither includes the other, and only the program's entry (protocol/
# itself) sees both.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
layers=(board movegen eval search book game xboard uci protocol review)
rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}
# A layer's folder, and the layer of an included path.
folderOf() {
  case "$1" in
    game | xboard | uci) echo "protocol/$1" ;;
    *) echo "$1" ;;
  esac
}
layerOf() {
  case "$1" in
    protocol/game/* | protocol/xboard/* | protocol/uci/*) cut -d/ -f2 <<<"$1" ;;
    */*) echo "${1%%/*}" ;;
    *) echo "" ;;
  esac
}
sideBySide() { [ "$1:$2" = "xboard:uci" ] || [ "$1:$2" = "uci:xboard" ]; }
status=0
for layer in "${layers[@]}"; do
  own=$(rank "$layer")
  folder=$(folderOf "$layer")
  while IFS=: read -r file line text; do
    path=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$text")
    target=$(layerOf "$path")
    to=$(rank "$target")
    if [ "$to" -lt 0 ] || [ "$to" -gt "$own" ] || sideBySide "$layer" "$target"; then
      echo "$file:$line: $layer includes $target, which is not below it: $text"
      status=1
    fi
  done < <(grep -Hn '^#include "' "$folder"/*.cpp "$folder"/*.h 2>/dev/null || true)
done
[ "$status" = 0 ] && echo "includes follow the layers: ${layers[*]} (xboard and uci side by side)"
exit "$status"
