#!/usr/bin/env bash
# Runs one seeded battle of a generated level headless with gh2_battle three times side by side (so
# the machine is busy) and once more saved half-way and loaded into a fresh game: every run must end
# with the same books and the same digest.
source "$(dirname "${BASH_SOURCE[0]}")/battle_data_set.sh"
# Ends at second 12 of the game clock (or when decided); the saved run is saved at second 6 and the
# loaded one goes on for the other 6.
for run in 1 2 3; do
  timeout 280 "$battle" "$work/data/battle.gh2" --seconds 12 --seed 3 >"$work/run$run.out" 2>&1 &
done
timeout 280 "$battle" "$work/data/battle.gh2" --seconds 12 --seed 3 --save-at 6 "$work/mid.ghs" >"$work/run4.out" 2>&1 ||
  fail "the saved run ended with status $?"
wait
timeout 280 "$battle" --load "$work/mid.ghs" --seconds 6 --seed 5 >"$work/run5.out" 2>&1 ||
  fail "the loaded run ended with status $?"
for run in 1 2 3 4 5; do
  grep -q "^digest: [0-9a-f]\{16\}$" "$work/run$run.out" || fail "run $run printed no digest"
done
# Everything but the frames drawn and the sounds heard, which a loaded run counts from its load.
books() { grep -v "^shots \|^unit type " "$1"; }
for run in 2 3 4 5; do
  [ "$(books "$work/run1.out")" = "$(books "$work/run$run.out")" ] || fail "run $run ended another way than run 1"
done
echo "5 runs, one digest: $(grep "^digest" "$work/run1.out")"
