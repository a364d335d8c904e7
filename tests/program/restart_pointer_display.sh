#!/bin/sh
# The pointer after a restart in each stored window, as a player meets it:
# the size chosen from the Window menu (Small, Medium, Large, Full Screen),
# the game quit and started again with the files it left, then the pointer
# moved to the window's four corners and its middle. Each place must come
# back as that very window pixel in the trace: a video library that took the
# window for a smaller one would hold the pointer inside that size. Last, the
# Large window's files on a 1024 x 768 screen, which it does not fit: the
# window comes up inside the screen and the pointer reaches all of it.
# With "openbox" (or the manager BLOOP_WM names) it runs under a window
# manager and skips (77), saying why, when that cannot start; with "none",
# on the bare servers. Each server is the script's own.
# Usage: restart_pointer_display.sh <path to bin/bloopland> none|openbox
game="$1"
manager_name="${2:-none}"
if [ "$manager_name" = openbox ]; then
  manager_name=${BLOOP_WM:-openbox}
  # The window-manager run must not pass as the bare one.
  [ "$manager_name" != none ] ||
    { echo "skipped: no window manager to run the game under (BLOOP_WM is none)"; exit 77; }
fi
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
OVERLAY_TIMEOUT=60
if [ "$manager_name" != none ]; then
  command -v "$manager_name" > /dev/null 2>&1 ||
    { echo "skipped: no window manager to run the game under ($manager_name is not installed)"; exit 77; }
fi
display_setup --own-server - Xvfb xdotool xwininfo xprop
servers=""
managers=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kill $managers $servers 2>/dev/null; rm -rf "$T"' EXIT
FAIL_PICTURE="${BLOOP_TEST_OUTPUT:-$T}/restart_pointer_failure.png"

# A server of SIZE of its own, with the window manager; DISPLAY names it.
start_server() {
  rm -f "$T/display"
  Xvfb -displayfd 4 -screen 0 "$1x24" -nolisten tcp 4> "$T/display" 2> /dev/null &
  servers="$servers $!"
  overlay_poll test -s "$T/display" || fail "no display from Xvfb"
  DISPLAY=":$(head -1 "$T/display")"
  export DISPLAY
  [ "$manager_name" = none ] && return
  "$manager_name" > "$T/wm.log" 2>&1 &
  managers="$managers $!"
  overlay_poll wm_ready ||
    { echo "skipped: $manager_name did not start: $(tail -3 "$T/wm.log")"; exit 77; }
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }

last_mode() { grep " mode " "$TRACE" | tail -1 | cut -d' ' -f3- | tr ' ' x; }
last_pointer() { grep " pointer " "$TRACE" | tail -1 | cut -d' ' -f3-; }
window_box() {
  xwininfo -id "$W" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
screen_size() { xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }

# The game as the files left it: the window at its last mode, inside the
# screen, and every corner and the middle under the pointer as themselves.
restart_and_reach() {
  launch_game "$game"
  wait_size "$(last_mode)"
  # shellcheck disable=SC2046
  set -- $(window_box) $(screen_size)
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le "$5" ] && [ $(($2 + $4)) -le "$6" ] ||
    fail "$what: the window $3x$4 at $1,$2 runs past the $5x$6 screen"
  w=$3
  h=$4
  for at in "$((w - 1)) $((h - 1))" "0 0" "$((w - 1)) 0" "0 $((h - 1))" "$((w / 2)) $((h / 2))"; do
    # shellcheck disable=SC2086
    OVERLAY_TIMEOUT=15 settle $at ||
      fail "$what: the pointer at window pixel $at came back as $(last_pointer)"
  done
}

quit_game() {
  key_to "$W" ctrl+q
  game_ended "Ctrl+Q"
}

start_server 1440x900
fresh_data ""
launch_menu "$game"
for item in "Reset to Small Size" "Reset to Medium Size" "Reset to Large Size" \
  "Set to Full Screen"; do
  what="a restart after $item"
  pick Window "$item" || fail "could not choose $item"
  # The window anew: full screen makes another.
  wait_trace "$OVERLAY_PICKED" "^mode "
  overlay_poll find_game_window || fail "no window after $item"
  quit_game
  restart_and_reach
  # The Large window's files, for the smaller screen.
  [ "$item" = "Reset to Large Size" ] && cp -R "$XDG_DATA_HOME" "$T/large"
  # The menu's own clicks start where every other run started them.
  settle 50 580 || fail "the move to 50 580 never came back"
done
quit_game

start_server 1024x768
export XDG_DATA_HOME="$T/large"
D="$XDG_DATA_HOME/bloopland"
what="the Large window on a 1024 x 768 screen"
restart_and_reach
quit_game
echo "restarts with $manager_name: the pointer reached every window's corners"
