#!/bin/sh
# Names of two million bytes in files from outside, which no box of the game
# can write: the real program under X still starts and plays. A
# "HighScores.dat" and a "Profiles.dat" holding such a name read as damaged
# from that name on: the menu shows the list with the entries before it,
# the files are kept aside as ".bad" and written again whole at the quit.
# A puzzle set holding one is refused, and Puzzle mode plays the default
# set. Every wait is on the program's trace, its window or its exit.
# Usage: long_names_display.sh <bin/bloopland> <bin/recdump>
game="$1"
recdump="$2"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/player_files.sh"
OVERLAY_TIMEOUT=60
display_setup - xdotool import convert

# Pixels of the window's picture $1 in the box WxH+X+Y that are yellow.
yellow() {
  im_convert "$1" -crop "$2" +repage -fx '(r>0.8&&g>0.8&&b<0.3)?1:0' \
    -format '%[fx:round(mean*w*h)]' info:
}

# 1. The records. The menu's choice, one player, Single Game, Medium, shows
# the list of (0, 0, 2): Ann, the long name, Cy.
fresh_data 1
{
  printf 'BHS0'
  u32 1
  u32 0
  u32 0
  u32 2
  u32 3
  str Ann
  u32 900
  printf '\0\0'
  letters 2000000
  u32 800
  printf '\0\0'
  str Cy
  u32 700
  printf '\0\0'
} > "$D/HighScores.dat"
# The long name first: no profile is whole, so the game makes its own.
{
  printf 'BPR0'
  u32 1
  letters 2000000
  u32 3
  u32 4
  u32 1
  u32 0
  u32 0
} > "$D/Profiles.dat"
cp "$D/HighScores.dat" "$T/scores.sent"
launch_menu "$game"
shot=$T/menu.png
im_import -window "$W" "$shot" || fail "no picture of the menu"
# Ann's line, the list's first, and its score on the line below it.
[ "$(yellow "$shot" 60x12+628+234)" -gt 20 ] || fail "no name on the list's first line"
[ "$(yellow "$shot" 40x12+735+249)" -gt 20 ] || fail "no score under the first name"
key_to "$W" ctrl+q
game_ended "Ctrl+Q over the menu"
cmp -s "$D/HighScores.dat.bad" "$T/scores.sent" || fail "the damaged high scores were not kept aside"
[ -s "$D/Profiles.dat.bad" ] || fail "the damaged profiles were not kept aside"
"$recdump" "$D/HighScores.dat" > "$T/dump" 2>&1 || fail "cannot read HighScores.dat"
grep -q "complete" "$T/dump" || fail "HighScores.dat: $(cat "$T/dump")"
grep -Eq "^ +900  Ann$" "$T/dump" || fail "Ann's entry was lost: $(cat "$T/dump")"
grep -q "Cy" "$T/dump" && fail "an entry after the damage: $(cat "$T/dump")"
"$recdump" "$D/Profiles.dat" > "$T/dump" 2>&1 || fail "cannot read Profiles.dat"
grep -q "^  8 profiles" "$T/dump" || fail "not the default profiles: $(cat "$T/dump")"
echo "records with a long name: the menu shows the list"

# 2. A puzzle set whose first puzzle has the long name, chosen in the
# settings: Puzzle mode plays the default set instead.
fresh_data 2
printf 'BMS0\0\0\0\0\2\0\0\0\2\0\0\0' > "$D/Menu.dat"
clearable_set "$D/long.bpz" 1 2000000
settings_file "$D/PrefSaver.dat" "$D/long.bpz" ""
launch_menu "$game"
from=$(overlay_mark)
click 400 270
wait_trace "$from" '^play 4$'
from=$(overlay_mark)
xdotool click 1
settle 400 300 || fail "no frame after the first shot"
key_to "$W" ctrl+q
game_ended "Ctrl+Q in the game"
echo "a set with a long name: the default set plays"
echo "long names: ok"
