#!/bin/bash
# A new player's files through recdump: what a first run leaves behind, a
# profile file cut short and saved again, and the damaged copy it leaves.
# Usage: check-first-run.sh RECDUMP
set -eu
recdump=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
size() { stat -c %s "$1"; }

"$recdump" --defaults "$d"
for f in HighScores.dat:8 Profiles.dat:217 Progress.dat:8 FullScreen.dat:8 Menu.dat:16; do
    name=${f%%:*}
    [ -f "$d/$name" ] || fail "$name not written"
    [ "$(size "$d/$name")" = "${f##*:}" ] || fail "$name is $(size "$d/$name") bytes, not ${f##*:}"
done
# Neither is written by a first run: no OK in the settings, no windowed run.
[ ! -e "$d/PrefSaver.dat" ] || fail "PrefSaver.dat written by a first run"
[ ! -e "$d/WindowState.dat" ] || fail "WindowState.dat written by a full-screen run"

# "BPR0", 8 profiles, the first one "Rudy" with avatar 3.
head=$(head -c 20 "$d/Profiles.dat" | od -An -tx1 | tr -d ' \n')
[ "$head" = "4250523008000000040000005275647903000000" ] || fail "Profiles.dat starts $head"

cp "$d/Profiles.dat" "$d/whole"
truncate -s 150 "$d/Profiles.dat"
"$recdump" --resave "$d"
out=$("$recdump" "$d/Profiles.dat")
echo "$out"
[ "$(size "$d/Profiles.dat")" = 136 ] || fail "resaved Profiles.dat is $(size "$d/Profiles.dat") bytes"
grep -q "^  complete$" <<<"$out" || fail "resaved file does not read whole"
grep -q "^  5 profiles" <<<"$out" || fail "not 5 profiles"
names=$(grep -o '^    "[^"]*"' <<<"$out" | tr -d ' "' | tr '\n' ' ')
[ "$names" = "Rudy Mott Kelmora Tobo Poppy " ] || fail "profiles are $names"
grep -q "^  current: none" <<<"$out" || fail "a current profile after the cut"
[ -f "$d/Profiles.dat.bad" ] || fail "no Profiles.dat.bad"
head -c 150 "$d/whole" | cmp -s - "$d/Profiles.dat.bad" || fail "Profiles.dat.bad is not the 150 cut bytes"

# Whole files go through a second resave unchanged and leave no other copy.
rm "$d/whole"
before=$(cd "$d" && md5sum *)
"$recdump" --resave "$d"
after=$(cd "$d" && md5sum *)
[ "$before" = "$after" ] || fail "a second resave changed the files: $after"
echo "ok"
