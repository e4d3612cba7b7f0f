# Sourced by the gh2_battle scripts with their two arguments (the gh2_battle and gh2_mktestdata
# programs): sets `battle` and `mktestdata`, makes a work folder `work` (removed at exit) with a game
# home in it, and writes the battle data set and level to "$work/data". `fail` prints its message
# and every run's output ("$work"/*.out), and ends the script.
set -u
battle=$1
mktestdata=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
export GH2_HEADLESS=1 GH2_HOME="$work/home"
fail() {
  echo "$1"
  for f in "$work"/*.out; do
    [ -e "$f" ] || continue
    echo "== $f"
    cat "$f"
  done
  exit 1
}
"$mktestdata" battle "$work/data" || fail "the data set could not be written"
