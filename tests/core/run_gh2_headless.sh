#!/usr/bin/env bash
# Starts the game headless in a folder that holds nothing but an empty unit archive: it must reach
# its menu-script step, report the missing script and end cleanly with status 0.
set -u
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/game"
: >"$work/game/new_unit.dat"
: >"$work/game/new_unit.key"
cd "$work/game"
GH2_HEADLESS=1 GH2_HOME="$work/home" timeout 120 "$game" nosound window >"$work/out" 2>"$work/err"
status=$?
if [ "$status" -ne 0 ]; then
  echo "the game ended with status $status"
  cat "$work/out" "$work/err"
  exit 1
fi
if ! grep -q "Script nicht gefunden" "$work/err" "$work/out"; then
  echo "the missing menu script was not reported"
  cat "$work/out" "$work/err"
  exit 1
fi
grep -h "Script nicht gefunden" "$work/err" "$work/out" | head -n 3
