#!/usr/bin/env bash
# Writes the demo data set and lets gh2_battle fight "Grenzland.gh2" headless to its end, started in
# the game folder as a player starts the game (its "Scripts" hold the background sounds): the battle
# must be decided and heard, its mages, catapults and heroes must act, and three of its screenshots (the first, the middle and the last) are
# kept in the artifacts folder, each also as a PNG. Headless, gh2_battle plays a seed's battle the same
# way every run (its threads meet at pass boundaries); the battle gets six minutes of game time.
set -u
here=$(cd "$(dirname "$0")" && pwd)
battle=$1
demodata=$2
artifacts=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GH2_HEADLESS=1 GH2_HOME="$work/home"
fail() {
  echo "$1"
  cat "$work/out" 2>/dev/null
  exit 1
}
"$demodata" --home "$GH2_HOME" >/dev/null || fail "the demo data set could not be written"
cd "$GH2_HOME/drive_c/gh2" || fail "no game folder"
# About one battle in eight has been seen still undecided after six minutes: such a run gets one more
# battle with another seed, so that the test asks whether demo battles get decided, not this one.
fight() {
  rm -f "$GH2_HOME/drive_c/movie/"test*.tga
  timeout 600 "$battle" "$GH2_HOME/drive_c/gh2/gh2level/Grenzland.gh2" --seconds 360 --seed "$1" \
    --screenshot-every 40 >"$work/out" 2>&1 || fail "the battle ended with status $?"
}
fight 3
if ! grep -q "^outcome: decided after" "$work/out"; then
  grep -a "^outcome: " "$work/out"
  fight 4
fi
grep -q "^outcome: decided after" "$work/out" || fail "the battle was not decided"
grep -q "^shots [1-9][0-9]*, spells [0-9]*, AI orders [1-9]" "$work/out" || fail "nobody shot or gave orders"
grep -q "sounds [1-9][0-9]*$" "$work/out" || fail "the battle made no sound"
# The elite units of either side take part: a mage casts, a catapult takes up the ranged fight
# (whether its stones fly before the battle is decided varies with the game's threads), a hero fights.
deed() { grep -q "^unit type [0-9]* ($1, [0-9]* troops): .*$2 [1-9]" "$work/out"; }
deed Magier spells || fail "no mage cast a spell"
deed Katapult fights || fail "no catapult took up the fight"
deed Held fights || fail "no hero fought"
grep "^unit type" "$work/out"
# Every unit type by name (a troop the level left unnamed by its type's), in UTF-8.
! grep -q "^unit type [0-9]* (, " "$work/out" || fail "a unit type without its name"
grep -a "^unit type" "$work/out" | iconv -f UTF-8 -t UTF-8 >/dev/null || fail "a unit type's name is not UTF-8"
ls "$GH2_HOME/drive_c/movie/"test*.tga >/dev/null 2>&1 || fail "no screenshot"
mkdir -p "$artifacts"
rm -f "$artifacts"/test*.tga "$artifacts"/test*.png
shots=("$GH2_HOME/drive_c/movie/"test*.tga)
last=$((${#shots[@]} - 1))
for i in 0 $((last / 2)) $last; do
  cp "${shots[$i]}" "$artifacts/"
  name=$(basename "${shots[$i]}" .tga)
  python3 "$here/tga_to_png.py" "${shots[$i]}" "$artifacts/$name.png" || fail "$name could not be converted"
done
grep -h "^outcome: " "$work/out"
