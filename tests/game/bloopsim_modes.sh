#!/bin/sh
# bloopsim in the single-player modes, as a reviewer calls it: a continued
# Journey's deal, Armageddon's first row at 65 s read from a script on
# standard input, a built-in puzzle set's title, and a saved place written
# through the game's own store, read back by recdump.
# Usage: bloopsim_modes.sh <path to bin/bloopsim> <path to bin/recdump>
sim="$1"
dump="$2"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$sim" deal --mode journey --difficulty medium --seed 12345 --continue 9,20000 > "$T/journey" ||
  fail "journey deal"
grep -qx 'level 9 title "#12345" seed 12345 background Images/journey/bg9.png music BGM/Tobo'"'"'s Glide.ogg' \
  "$T/journey" || fail "the continued level's line: $(head -1 "$T/journey")"
grep -q '^shot 0 score 20000 .* limit 7 ' "$T/journey" || fail "the continued score and limit"
[ "$(grep -c '^[ ]*[1-7S]\( [1-7S]\)\{13\}$' "$T/journey")" = 8 ] || fail "eight full rows of 14"

printf 'wait 70000\ndump\n' |
  "$sim" play --mode armageddon --difficulty medium --seed 7 --script - > "$T/armageddon" ||
  fail "armageddon play"
grep -q '^shot 0 score 0 danger 0\.99[0-9]* limit 13 .* pieces 135 ' "$T/armageddon" ||
  fail "one row pushed in: $(grep '^shot' "$T/armageddon")"
grep -qx 'progress none' "$T/armageddon" || fail "Armageddon keeps no progress"

"$sim" deal --mode puzzle --difficulty medium --seed 1 --set pkg:Puzzles/default.bpz > "$T/puzzle" ||
  fail "puzzle deal"
grep -q '^level 0 title "1 of 30:First Drop" ' "$T/puzzle" || fail "the default set's first title"

mkdir -p "$T/data"
"$sim" progress --dir "$T/data" --mode journey --level 6 --score 12000 || fail "progress"
"$dump" "$T/data/Progress.dat" | grep -q '(0, 3, 2) extra 0: 6 12000 0' || fail "the saved place"
"$sim" progress --dir "$T/data" --mode armageddon 2>/dev/null && fail "progress without a place"
echo "bloopsim modes: ok"
