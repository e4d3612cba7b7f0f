#!/usr/bin/env bash
# Starts the game headless in a folder that holds the unit archive and a menu script, so that it
# starts its threads and its message loop, and then sends it SIGTERM: it must close as its window's
# close request closes it, within the shutdown's bound, and end with status 0.
set -u
game=$1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/game"
: >"$work/game/new_unit.dat"
: >"$work/game/new_unit.key"
printf 'MENU:\r\n' >"$work/game/gh2_1024.srp"
cd "$work/game"
GH2_HEADLESS=1 GH2_HOME="$work/home" "$game" nosound window intro >"$work/out" 2>"$work/err" &
pid=$!

# The handler is in place once the process catches SIGTERM (bit 15 of its caught-signal mask).
catches_term() {
  local mask
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}
for _ in $(seq 600); do
  catches_term && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if ! catches_term; then
  echo "the game never caught SIGTERM"
  cat "$work/out" "$work/err"
  exit 1
fi
sleep 3  # let it reach its message loop
start=$(date +%s)
kill -TERM "$pid"
for _ in $(seq 900); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the game still runs 90 s after SIGTERM"
  exit 1
fi
wait "$pid"
status=$?
pid=
elapsed=$(($(date +%s) - start))
if [ "$status" -ne 0 ]; then
  echo "the game ended with status $status after SIGTERM"
  cat "$work/out" "$work/err"
  exit 1
fi
# The shutdown waits at most 5 s for the threads; the rest is releasing, which a sanitized build on
# a machine busy with other tests has taken up to 31 s to do.
if [ "$elapsed" -gt 60 ]; then
  echo "the game took ${elapsed} s to close"
  exit 1
fi
echo "closed on SIGTERM in ${elapsed} s"
