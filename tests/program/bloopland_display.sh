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

start() {
  "$game" &
  pid=$!
  win=$(timeout 20 xdotool search --sync --name '^Bloopland$' | head -1)
  [ -n "$win" ] || fail "no window titled Bloopland"
}

size() { xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# Waits up to 5 s for the window to reach the size given.
wait_size() {
  i=0
  while [ "$(size)" != "$1" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  [ "$(size)" = "$1" ] || fail "size is $(size), expected $1"
}

# Waits up to 2 s for the game to end; checks its status.
wait_exit() {
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 20 ]; do sleep 0.1; i=$((i + 1)); done
  kill -0 "$pid" 2>/dev/null && fail "still running 2 s after $1"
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

# Smaller than the minimum snaps back; a larger size stays.
xdotool windowsize "$win" 640 480
sleep 0.5
wait_size 800x600
xdotool windowsize "$win" 1040 780
sleep 0.5
wait_size 1040x780
xprop -id "$win" WM_NAME | grep -q '"Bloopland"' || fail "title lost after a resize"
xprop -id "$win" WM_NORMAL_HINTS | grep -q 'minimum aspect ratio: 1040/780' ||
  fail "aspect not renewed: $(xprop -id "$win" WM_NORMAL_HINTS)"

xdotool key --window "$win" ctrl+q
wait_exit "Ctrl+Q"

start
sleep 0.3
kill -TERM "$pid"
wait_exit "SIGTERM"
echo "ok"
