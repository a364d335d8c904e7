#!/bin/sh
# The real program under a reparenting window manager (openbox, or the one
# BLOOP_WM names), on an X server of its own, as a player meets it:
#   - a restart stored windowed at each of the three sizes: at most two mode
#     changes (the first window, then the stored size) over the 5 s after
#     the first frame, the window at the stored size and place, and its
#     icon in _NET_WM_ICON;
#   - Small -> Medium -> Large -> Full Screen -> Small from the Window menu,
#     three times: one mode change each, the size still held some seconds
#     later, and the window back at its place after every round trip;
#   - focus moved to another window by Alt+Tab during play: the window
#     manager gets the keys, the game pauses and lets the pointer go;
#   - closing by the window manager (Alt+F4): all six files written.
# "Some seconds later" is read off the program's own clock: the trace's time
# stamps, which the pointer's moves keep coming. Skips (77), saying why,
# when the window manager is not installed or does not start.
# Usage: wm_display.sh <path to bin/bloopland> <path to bin/recdump>
game="$1"
recdump="$2"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
# The server, the window manager and the window come up on a server started
# for this script alone, which may be slow on a busy machine.
OVERLAY_TIMEOUT=60
wm=${BLOOP_WM:-openbox}
display_setup --own-server - Xvfb xdotool xwininfo xprop xmessage od
other=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kill $other $OVERLAY_KIDS 2>/dev/null; rm -rf "$T"' EXIT
FAIL_PICTURE="${BLOOP_TEST_OUTPUT:-$T}/wm_failure.png"

own_server 1600x1200
own_wm

# A per-user folder that starts windowed at X Y W H.
stored_at() {
  fresh_data "$1"
  printf 'BWS1' > "$D/WindowState.dat"
  for value in "$2" "$3" "$4" "$5"; do
    printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $((value & 255)) $((value >> 8 & 255)) 0 0)" \
      >> "$D/WindowState.dat"
  done
}

stored() { od -An -td4 -j4 "$D/WindowState.dat" | tr -s ' ' | sed 's/^ //; s/ $//'; }

# The window anew: a switch to or from full screen makes another.
find_window() {
  W=$(timeout "$OVERLAY_TIMEOUT" xdotool search --sync --onlyvisible --name '^Bloopland$' | head -1)
  [ -n "$W" ] || fail "no window titled Bloopland"
}

place() {
  xwininfo -id "$W" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x "," y}'
}

modes_after() { tail -n +"$(($1 + 1))" "$TRACE" | grep -c " mode "; }
last_mode() { grep " mode " "$TRACE" | tail -1 | cut -d' ' -f3-; }

# Waits until the program's clock has gone S seconds past the stamp of
# trace line N, moving the pointer to and fro so that it keeps reporting.
hold() {
  _t0=$(sed -n "$1p" "$TRACE" | cut -d' ' -f1)
  _i=0
  until tail -1 "$TRACE" | awk -v t0="$_t0" -v s="$2" '{ exit !($1 - t0 >= s * 1e9) }'; do
    _i=$((_i + 1))
    [ "$_i" -le 1000 ] || fail "the trace never got $2 s past line $1"
    settle $((300 + _i % 2)) 580 || fail "the pointer's move was never reported"
  done
}

pointer_x() { xdotool getmouselocation | sed 's/^x:\([0-9]*\) .*/\1/'; }

# 1. Restarts stored windowed at each size.
n=0
for size in "800 600" "1040 780" "1280 960"; do
  n=$((n + 1))
  # shellcheck disable=SC2086
  stored_at "$n" 100 100 $size
  launch_game "$game"
  first=$(grep -n " frame$" "$TRACE" | head -1 | cut -d: -f1)
  hold "$first" 5
  [ "$(modes_after 0)" -le 2 ] || fail "$(modes_after 0) mode changes at a restart stored at $size"
  [ "$(last_mode)" = "$size" ] || fail "the restart stored at $size ended at $(last_mode)"
  size_is "$(echo "$size" | tr ' ' x)" || fail "the window is $(window_size), stored $size"
  [ "$(place)" = "100,100" ] || fail "the window stands at $(place), stored at 100,100"
  # The icon task lists read, beside the old pixmap: width, height, pixels.
  [ "$n" -gt 1 ] || xprop -id "$W" _NET_WM_ICON |
    grep -Eq 'Icon \([1-9][0-9]* x [1-9][0-9]*\)|= [1-9][0-9]*, [1-9][0-9]*, ' ||
    fail "no _NET_WM_ICON: $(xprop -id "$W" _NET_WM_ICON | cut -c1-80)"
  key_to "$W" ctrl+q
  game_ended "Ctrl+Q"
  [ "$(stored)" = "100 100 $size" ] || fail "stored $(stored) after a restart at 100 100 $size"
done

# 2. The Window menu's sizes, three round trips.
stored_at menu 100 100 800 600
launch_menu "$game"
home=$(place)
for round in 1 2 3; do
  # The first round holds each size longer.
  seconds=1
  [ "$round" -eq 1 ] && seconds=3
  for step in "Reset to Medium Size:1040 780" "Reset to Large Size:1280 960" \
    "Set to Full Screen:1600 1200" "Reset to Small Size:800 600"; do
    item=${step%%:*}
    size=${step#*:}
    pick Window "$item" || fail "could not choose $item"
    wait_trace "$OVERLAY_PICKED" "^mode $size\$"
    find_window
    at=$(grep -n " mode $size\$" "$TRACE" | tail -1 | cut -d: -f1)
    hold "$at" "$seconds"
    changes=$(modes_after "$OVERLAY_PICKED")
    [ "$changes" -eq 1 ] || fail "$changes mode changes after $item (round $round)"
    size_is "$(echo "$size" | tr ' ' x)" || fail "$item: the window is $(window_size)"
  done
  [ "$(place)" = "$home" ] || fail "after $round round trips the window stands at $(place), not $home"
done

# 3. Alt+Tab during play: another window takes the focus, the game pauses
# and the pointer is free to leave.
xmessage -title Other -geometry 300x100+1250+1050 "another window" &
other=$!
timeout "$OVERLAY_TIMEOUT" xdotool search --sync --onlyvisible --name '^Other$' > /dev/null ||
  fail "no other window"
bounded xdotool windowactivate --sync "$W" || fail "the game's window never became active"
from=$(overlay_mark)
click 400 270
wait_trace "$from" '^play 4$'
# Held: a move far outside stops at the window's edge.
xdotool mousemove 1500 1150
[ "$(pointer_x)" -lt 1500 ] || fail "the pointer left the window during play"
from=$(overlay_mark)
xdotool key alt+Tab
wait_trace "$from" '^paused 4$'
[ "$(xdotool getactivewindow)" != "$W" ] || fail "Alt+Tab left the focus with the game"
xdotool mousemove 1500 1150
[ "$(pointer_x)" -eq 1500 ] || fail "the pointer is still held after the focus went"

# 4. Closed by the window manager: every file written.
bounded xdotool windowactivate --sync "$W" || fail "the game's window never became active again"
xdotool key alt+F4
game_ended "the window manager's close"
for name in HighScores Profiles Progress WindowState FullScreen Menu; do
  file="$D/$name.dat"
  [ -f "$file" ] || fail "$name.dat was not written"
  "$recdump" "$file" > "$T/dump" 2>&1 || fail "recdump cannot read $name.dat"
  grep -q "complete" "$T/dump" || fail "$name.dat does not read complete: $(cat "$T/dump")"
done
echo "window manager ($wm): ok"
