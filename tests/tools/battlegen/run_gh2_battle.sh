#!/usr/bin/env bash
# Runs gh2_battle headless on a generated data set and level, as a developer would: a battle that is
# saved on the way prints its outcome and books, the saved battle goes on from the file, and a side
# left idle is the local player's.
source "$(dirname "${BASH_SOURCE[0]}")/battle_data_set.sh"
timeout 120 "$battle" "$work/data/battle.gh2" --seconds 12 --seed 4 --save-at 6 "$work/mid.ghs" \
  --screenshot-every 100 >"$work/run.out" 2>&1 || fail "the battle ended with status $?"
grep -q "^outcome: " "$work/run.out" || fail "no outcome line"
[ "$(grep -c "^player [01] (controller [23], realm [14])" "$work/run.out")" -eq 2 ] || fail "not two computer players"
grep -q "^shots [0-9]*, spells [0-9]*, AI orders [0-9]*, frames drawn [1-9]" "$work/run.out" || fail "no frames drawn"
[ -s "$work/mid.ghs" ] || fail "the battle was not saved"
ls "$work/home/drive_c/movie/"test*.tga >/dev/null 2>&1 || fail "no screenshot"
timeout 120 "$battle" --load "$work/mid.ghs" --seconds 6 >"$work/run.out" 2>&1 || fail "the saved battle ended with status $?"
grep -q "^outcome: " "$work/run.out" || fail "no outcome line after the load"
timeout 120 "$battle" "$work/data/battle.gh2" --seconds 3 --idle-side 1 >"$work/run.out" 2>&1 || fail "the battle with an idle side ended with status $?"
grep -q "^player 1 (controller 1, " "$work/run.out" || fail "the idle side is not the local player's"
# A save that cannot be written (a folder is where the file should go) fails the run.
mkdir "$work/folder.ghs"
timeout 120 "$battle" "$work/data/battle.gh2" --seconds 3 --save-at 1 "$work/folder.ghs" >"$work/run.out" 2>&1
[ $? -eq 1 ] || fail "a save that was not written did not fail the run"
grep -q "not saved to $work/folder.ghs" "$work/run.out" || fail "no word of the save that was not written"
"$battle" --seconds 5 >"$work/run.out" 2>&1
[ $? -eq 2 ] || fail "a call without a level is not refused with its usage"
grep -h "^outcome: " "$work/run.out" || true
