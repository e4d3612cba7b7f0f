#!/bin/bash
# Soak of the network battle's mirroring: seeded random battles of two and three seats played by
# the netplay test program's Soak case, several at a time, and counted: agreed, disagreed, hung.
#   bench/netplay_soak.sh [build dir] [battles per seat count] [at a time]
# Not part of the CI: whether a seed disagrees depends on the machine's timing.
# GH2_NETPLAY_SOAK_KEEP=folder keeps a disagreeing battle's seat folders (logs, digests, traffic), one
# sub-folder a battle (<seats>_<seed>);
# GH2_NETPLAY_TRACE=folder writes every battle message of each seat in order, one file a process.
# A battle whose copies' state check found a difference during the battle is counted apart too.
set -u
build=${1:-build/test}
battles=${2:-50}
parallel=${3:-4}
program="$build/tests/net/netplay/test_net_netplay"
[ -x "$program" ] || { echo "no $program (build test_net_netplay and gh2_netplay)" >&2; exit 2; }
out=$(mktemp -d)
run() {  # seats seed
  local keep=${GH2_NETPLAY_SOAK_KEEP:+$GH2_NETPLAY_SOAK_KEEP/$1_$2}
  GH2_NETPLAY_SOAK_KEEP=$keep GH2_HEADLESS=1 GH2_NETPLAY_SOAK_SEATS=$1 GH2_NETPLAY_SOAK_SEED=$2 \
    "$program" --gtest_filter='Soak.*' > "$out/$1_$2.log" 2>&1
  if grep -q '^\[  PASSED  \] 1 test' "$out/$1_$2.log"; then echo "$1 $2 agreed"
  elif grep -q 'hang' "$out/$1_$2.log"; then echo "$1 $2 hung"
  else echo "$1 $2 disagreed"; fi
}
export -f run
export program out
for seats in 3 2; do
  seq 1 "$battles" | xargs -P "$parallel" -I{} bash -c "run $seats {}"
done | tee "$out/results"
for seats in 3 2; do
  for what in agreed disagreed hung; do
    echo "$seats seats $what: $(grep -c "^$seats [0-9]* $what" "$out/results")"
  done
  # The copies' state check during the battle (each a debugger line of the seat that found it).
  echo "$seats seats with a state check difference: $(grep -l 'state check at second' "$out/${seats}"_*.log 2>/dev/null | wc -l)"
done
echo "logs in $out"
