#!/bin/sh
# The environment is changed only while the game has one thread: every size
# of the Window menu, full screen and back, with the loader, sound and
# rasteriser threads running, and no call of setenv, unsetenv, putenv or
# clearenv from anywhere in the process (EnvironmentWatch.cpp, preloaded,
# writes each down). A thread reading the environment while another changes
# it reads freed memory. On an X server of its own, so that full screen
# takes a screen of known size.
# Usage: environment_display.sh <bin/bloopland> <the watch library>
game="$1"
watch="$2"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
OVERLAY_TIMEOUT=60
display_setup --own-server - Xvfb xdotool
server=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kill $server 2>/dev/null; rm -rf "$T"' EXIT
Xvfb -displayfd 4 -screen 0 1440x900x24 -nolisten tcp 4> "$T/display" 2> /dev/null &
server=$!
overlay_poll test -s "$T/display" || fail "no display from Xvfb"
DISPLAY=":$(head -1 "$T/display")"
export DISPLAY

log="$T/environment.log"
export BLOOP_ENVIRONMENT_LOG="$log"
# A sanitizer's runtime wants to come first; the watch only wraps libc's calls.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
export LD_PRELOAD="$watch${LD_PRELOAD:+ $LD_PRELOAD}"
launch_menu "$game"
unset LD_PRELOAD
[ "$(head -1 "$log")" = watching ] || fail "the watch was not loaded: $(head -1 "$log")"

# Large is fitted to the 900 pixels of the screen.
for step in "Reset to Medium Size:1040 780" "Reset to Large Size:1200 900" \
  "Set to Full Screen:1440 900" "Reset to Small Size:800 600" "Set to Full Screen:1440 900" \
  "Reset to Large Size:1200 900"; do
  item=${step%%:*}
  pick Window "$item" || fail "could not choose $item"
  wait_trace "$OVERLAY_PICKED" "^mode ${step#*:}\$"
  overlay_poll find_game_window || fail "no window after $item"
  settle 60 300 || fail "the pointer's move after $item never came back"
done
key_to "$W" ctrl+q
game_ended "Ctrl+Q"

changes=$(grep -vc '^watching$' "$log")
[ "$changes" -eq 0 ] || fail "the environment changed while threads ran: $(grep -v '^watching$' "$log" | head -5)"
echo "no change of the environment while threads ran"
