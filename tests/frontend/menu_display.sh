#!/bin/sh
# The game under X from its main menu: the first run's full screen, the
# files written at exit, a windowed run whose clicked choices come back on
# the next start, SIGTERM at the menu, and the two-player modes from a
# choice file. Read through the timing trace; the pictures go to
# $BLOOP_TEST_OUTPUT/frontend/.
# Usage: menu_display.sh <path to bin/bloopland>
game="$1"
# Every wait is on the program's trace; the limits only bound a failure, and
# are wide, as a sanitizer build on a busy machine loads slowly.
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
OVERLAY_TIMEOUT=120
display_setup frontend xdotool xwininfo import compare

# Starts the game and waits until the menu is on screen and taking input:
# it is entered, its first picture shown, and a pointer move sent after that
# has come back in the trace.
start() {
  from=$(overlay_mark)
  launch_menu "$game"
  wait_trace "$from" "^enter 2$"
}

stop_with() {
  if [ "$1" = term ]; then kill -TERM "$pid"; else key_to "$W" ctrl+q; fi
  game_ended "$1"
  tail -1 "$TRACE" | grep -q " quit$" || fail "no quit line after $1"
}

magics_ok() {
  for pair in HighScores:BHS0 Profiles:BPR0 Progress:BPG0 FullScreen:BWS1 Menu:BMS0; do
    f="$D/${pair%%:*}.dat"
    [ "$(head -c4 "$f" 2>/dev/null)" = "${pair#*:}" ] || fail "$f lacks ${pair#*:} after $1"
  done
  [ -e "$D/PrefSaver.dat" ] && fail "PrefSaver.dat written at exit"
  return 0
}

# 1. First run: full screen (the root's size); the menu comes after the loading screen.
fresh_data 1 full
start
root=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
overlay_poll size_is "$root" || fail "first run is $(window_size), not full screen $root"
stop_with ctrl+q
magics_ok "a first run"
[ -e "$D/WindowState.dat" ] && fail "WindowState.dat written after a full-screen run"

# 2. Windowed: a click on the difficulty switch is there again on the next start.
fresh_data 2
start
size_is 800x600 || fail "windowed start is $(window_size)"
click 400 520
settle 50 580 || fail "the move to 50 580 never came back"
im_import -window "$W" -crop 400x200+200+360 "$T/before.png"
stop_with ctrl+q
magics_ok "a windowed run"
[ "$(head -c4 "$D/WindowState.dat")" = "BWS1" ] || fail "no WindowState.dat after a windowed run"
[ "$(od -An -td4 -j12 -N4 "$D/Menu.dat" | tr -d ' ')" = "3" ] || fail "Hard was not saved"
start
im_import -window "$W" -crop 400x200+200+360 "$T/after.png"
diff=$(im_compare -metric AE "$T/before.png" "$T/after.png" null: 2>&1)
[ "$diff" = "0" ] || fail "the switches differ after a restart ($diff pixels)"

# 3. Start reaches the game screen; Ctrl+Q there still writes every file.
stop_with ctrl+q
rm -f "$D/Menu.dat" "$D/HighScores.dat"
start
from=$(overlay_mark)
click 400 270
overlay_until "$from" "^enter 4$" || fail "Start did not reach the game screen"
overlay_until "$from" "^present 4$" || fail "the game screen was never shown"
stop_with ctrl+q
magics_ok "quitting from the game"
start

# 4. SIGTERM at the menu still writes the files.
rm -f "$D/Menu.dat"
stop_with term
magics_ok "SIGTERM"

# 5. The two-player modes from a choice file (multiplayer, mode, difficulty):
# Spider starts at once, Tournament shows its setup first and enters nothing;
# either choice is there again after a restart.
menu_file() { printf "BMS0\\1\\0\\0\\0\\$1\\0\\0\\0\\$2\\0\\0\\0" > "$D/Menu.dat"; }
menu_is() {
  [ "$(od -An -td4 -j4 -N12 "$D/Menu.dat" | tr -s ' ' | sed 's/^ //')" = "$1" ] ||
    fail "Menu.dat holds $(od -An -td4 -j4 -N12 "$D/Menu.dat") after $2, not $1"
}
fresh_data 5
menu_file 4 2
start
click 400 270
overlay_until 0 "^enter 4$" || fail "Start did not reach the Spider game"
wait_trace 0 "^play 4$"
shot menu_spider.png
stop_with ctrl+q
menu_is "1 4 2" "a Spider game"
start
stop_with ctrl+q
menu_is "1 4 2" "a restart"

fresh_data 6
menu_file 5 3
start
click 400 270
overlay_until 0 "^button [0-9]+ [0-9]+ Play$" || fail "no Tournament Setup after Start"
sleep 0.3
shot tournament_setup.png
grep -q " enter 4$" "$TRACE" && fail "a tournament started before its setup"
stop_with ctrl+q
menu_is "1 5 3" "the tournament setup"
start
stop_with ctrl+q
menu_is "1 5 3" "a restart"
echo "menu display: ok"
