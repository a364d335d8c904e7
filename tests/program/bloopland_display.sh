#!/bin/sh
# The real game under X: its window, title, size hints, the minimum size,
# a windowed resize, and a clean exit on Ctrl+Q and on SIGTERM.
# Usage: bloopland_display.sh <path to bin/bloopland>
game="$1"
[ -n "$DISPLAY" ] || { echo "no DISPLAY"; exit 77; }
for tool in xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done

fail() { echo "FAIL: $*"; [ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 1; }

# Every wait is on the program's trace or the window's own state.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
TRACE="$work/trace"

start() {
  : > "$TRACE"
  BLOOPLAND_TRACE_FD=3 "$game" 3> "$TRACE" &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name '^Bloopland$' | head -1)
  [ -n "$win" ] || fail "no window titled Bloopland"
}

size() { xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# Waits up to 20 s for the window to reach the size given.
wait_size() {
  i=0
  while [ "$(size)" != "$1" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
  [ "$(size)" = "$1" ] || fail "size is $(size), expected $1"
}

# Waits up to 20 s for the game to end; checks its status.
wait_exit() {
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
  kill -0 "$pid" 2>/dev/null && fail "still running 20 s after $1"
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
}

# The first run starts full screen; these checks need the small window. The
# scratch folder outlives a run, so a size saved by the last one goes too.
data="${XDG_DATA_HOME:-$HOME/.local/share}/bloopland"
mkdir -p "$data"
rm -f "$data/WindowState.dat"
printf 'BWS1\0\0\0\0' > "$data/FullScreen.dat"

start
wait_size 800x600
xprop -id "$win" WM_NAME | grep -q '"Bloopland"' || fail "WM_NAME: $(xprop -id "$win" WM_NAME)"
hints=$(xprop -id "$win" WM_NORMAL_HINTS)
echo "$hints" | grep -q 'minimum size: 800 by 600' || fail "no minimum size: $hints"
echo "$hints" | grep -q 'minimum aspect ratio: 800/600' || fail "no aspect: $hints"
echo "$hints" | grep -q 'window gravity: Static' || fail "no static gravity: $hints"

# Smaller than the minimum snaps back; a larger size stays. Each waits for
# the program to have set the mode the resize asked for.
from=$(overlay_mark)
xdotool windowsize "$win" 640 480
overlay_until "$from" "^mode 800 600$" || fail "no mode set after a resize to 640x480"
wait_size 800x600
from=$(overlay_mark)
xdotool windowsize "$win" 1040 780
overlay_until "$from" "^mode 1040 780$" || fail "no mode set after a resize to 1040x780"
wait_size 1040x780
xprop -id "$win" WM_NAME | grep -q '"Bloopland"' || fail "title lost after a resize"
xprop -id "$win" WM_NORMAL_HINTS | grep -q 'minimum aspect ratio: 1040/780' ||
  fail "aspect not renewed: $(xprop -id "$win" WM_NORMAL_HINTS)"

xdotool key --window "$win" ctrl+q
wait_exit "Ctrl+Q"

start
overlay_until 0 "^present 2$" || fail "the menu was never shown"
kill -TERM "$pid"
wait_exit "SIGTERM"
echo "ok"
