#!/usr/bin/env bash
# scripts/run --data-dir DIR: the reference server's database lands in DIR beside the app's stores, and
# the home folder gets no data of either.
set -euo pipefail
root=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="" XDG_CONFIG_HOME="" XDG_CACHE_HOME=""
mkdir -p "$HOME"
unset NORVEL_SERVER
NORVEL_BUILD_DIR="$build" NORVEL_RUN_BUILT=1 QT_QPA_PLATFORM=offscreen \
  "$root/scripts/run" --data-dir "$work/trial" --quit-on-first-frame >"$work/out" 2>&1 ||
  { cat "$work/out"; exit 1; }
fail=0
[ -f "$work/trial/norvel-server.sqlite" ] || { echo "no server database in the data folder"; fail=1; }
left=$(find "$HOME/.local/share" -type f 2>/dev/null || true)
[ -z "$left" ] || { echo "left in the home folder's data:"; echo "$left"; fail=1; }
[ $fail -eq 0 ] || cat "$work/out"
exit $fail
