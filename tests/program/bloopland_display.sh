#!/bin/sh
# The real game under X: its window, title, size hints, the minimum size,
# a windowed resize, and a clean exit on Ctrl+Q and on SIGTERM.
# Usage: bloopland_display.sh <path to bin/bloopland>
game="$1"
# Every wait is on the program's trace or the window's own state.
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
display_setup - xdotool xwininfo xprop

# A first run starts full screen; these checks need the small window, which
# the fresh per-user folder asks for.
launch_game "$game"
wait_size 800x600
xprop -id "$W" WM_NAME | grep -q '"Bloopland"' || fail "WM_NAME: $(xprop -id "$W" WM_NAME)"
hints=$(xprop -id "$W" WM_NORMAL_HINTS)
echo "$hints" | grep -q 'minimum size: 800 by 600' || fail "no minimum size: $hints"
echo "$hints" | grep -q 'minimum aspect ratio: 800/600' || fail "no aspect: $hints"
echo "$hints" | grep -q 'window gravity: Static' || fail "no static gravity: $hints"

# Smaller than the minimum snaps back; a larger size stays. Each waits for
# the program to have set the mode the resize asked for.
from=$(overlay_mark)
xdotool windowsize "$W" 640 480
overlay_until "$from" "^mode 800 600$" || fail "no mode set after a resize to 640x480"
wait_size 800x600
from=$(overlay_mark)
xdotool windowsize "$W" 1040 780
overlay_until "$from" "^mode 1040 780$" || fail "no mode set after a resize to 1040x780"
wait_size 1040x780
xprop -id "$W" WM_NAME | grep -q '"Bloopland"' || fail "title lost after a resize"
xprop -id "$W" WM_NORMAL_HINTS | grep -q 'minimum aspect ratio: 1040/780' ||
  fail "aspect not renewed: $(xprop -id "$W" WM_NORMAL_HINTS)"

key_to "$W" ctrl+q
game_ended "Ctrl+Q"

launch_game "$game"
kill -TERM "$pid"
game_ended "SIGTERM"
echo "ok"
