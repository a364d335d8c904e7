#!/bin/sh
# The real program under X with the single-player modes: from the main menu,
# Start reaches the game screen in Armageddon and in Puzzle; a Journey with
# a saved place (level 7, 12000 points) asks to continue instead, and
# "Continue Game" reaches the game screen; quitting there keeps the place
# it continued from, and after a restart the choice is Journey again and asks again. Each run
# seeds its own "Menu.dat" and "Progress.dat"; every step waits on the
# program's trace. The pictures go to $BLOOP_TEST_OUTPUT/frontend/.
# Usage: modes_display.sh <path to bin/bloopland> <path to bin/bloopsim>
game="$1"
sim="$2"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
display_setup frontend xdotool import od
FAIL_PICTURE="$out/modes_failure.png"

# A fresh, windowed per-user folder whose choice file names players 0, the
# mode given and Medium.
fresh() {
  fresh_data "$1"
  printf "BMS0\\0\\0\\0\\0\\$2\\0\\0\\0\\2\\0\\0\\0" > "$D/Menu.dat"
}

quit() {
  key_to "$W" ctrl+q
  game_ended "Ctrl+Q"
}

# Start at its place on the menu.
press_start() {
  click 400 270
}

int_at() { od -An -td4 -j"$2" -N4 "$1" | tr -d ' '; }

# 1. and 2. Armageddon, then Puzzle: Start goes straight into the game.
n=0
for mode in 1 2; do
  n=$((n + 1))
  fresh "$n" "$mode"
  launch_menu "$game"
  from=$(overlay_mark)
  press_start
  wait_trace "$from" '^enter 4$'
  wait_trace "$from" '^play 4$'
  grep -q "button [0-9]* [0-9]* Continue Game" "$TRACE" && fail "mode $mode asked to continue"
  quit
  [ "$(int_at "$D/Menu.dat" 8)" = "$mode" ] || fail "mode $mode was not kept"
done

# 3. Journey with a saved place at level 7 (6 counted from 0), 12000 points.
fresh 3 3
"$sim" progress --dir "$D" --mode journey --level 6 --score 12000 || fail "bloopsim progress"
saved=$(od -An -tx1 "$D/Progress.dat")
launch_menu "$game"
from=$(overlay_mark)
press_start
at=$(overlay_wait "$from" button "Continue Game") || fail "no continue question"
grep -q " enter 4$" "$TRACE" && fail "Journey went into the game without asking"
shot menu_continue.png
echo "screenshot $out/menu_continue.png"
from=$(overlay_mark)
# shellcheck disable=SC2086
xdotool mousemove --window "$W" $at click 1
wait_trace "$from" '^enter 4$'
wait_trace "$from" '^play 4$'
shot menu_journey7.png
echo "screenshot $out/menu_journey7.png"
quit
# Quitting in the middle of a level ends the game there: the place it was
# continued from stays, byte for byte.
[ "$(od -An -tx1 "$D/Progress.dat")" = "$saved" ] || fail "Progress.dat changed"
[ "$(int_at "$D/Menu.dat" 8)" = 3 ] || fail "Journey was not kept"

# 4. The choice comes back after a restart, and so does the question.
launch_menu "$game"
from=$(overlay_mark)
press_start
overlay_wait "$from" button "Continue Game" > /dev/null || fail "no continue question after a restart"
quit
echo "modes display: ok"
