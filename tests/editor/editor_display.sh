#!/bin/sh
# The puzzle editor in the real game under X: from the main menu's Edit
# button, paint a puzzle, name it, save it through the in-window chooser,
# leave, come back and open it again over the size dialog, then fail a save
# and stay. Every step waits on the program's trace; the pictures go to
# $BLOOP_TEST_OUTPUT/editor/.
# Usage: editor_display.sh <path to bin/bloopland>
game="$1"
[ -n "$DISPLAY" ] || { echo "no DISPLAY"; exit 77; }
for tool in xdotool import convert compare od; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
export BLOOPLAND_ALERTS=stderr ALSOFT_DRIVERS=null
T=$(mktemp -d)
out="${BLOOP_TEST_OUTPUT:-$T}/editor"
mkdir -p "$out"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$T"' EXIT
fail() {
  echo "FAIL: $*"
  cut -d" " -f2- "$TRACE" | tail -20
  import -window root "$out/failure.png" 2>/dev/null
  exit 1
}

# A windowed start (one unit a pixel) on Puzzle: players 0, mode 2, difficulty 2.
export XDG_DATA_HOME="$T/data"
D="$XDG_DATA_HOME/bloopland"
mkdir -p "$D"
printf 'BWS1\0\0\0\0' > "$D/FullScreen.dat"
printf 'BMS0\0\0\0\0\2\0\0\0\2\0\0\0' > "$D/Menu.dat"

. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
TRACE="$T/trace.txt"
: > "$TRACE"

# Waits for a trace line after line FROM that matches the extended regular
# expression; the time stamp is not part of what is matched.
wait_trace() { overlay_until "$@" || fail "no '$2' in the trace"; }
click() { xdotool mousemove --window "$W" "$1" "$2" click 1; }
shot() { import -window "$W" "$out/$1" || fail "no picture $1"; }
# The board area: 350 x 600 from x 150.
same_board() {
  convert "$out/$1" -crop 350x600+150+0 +repage "$T/a.png"
  convert "$out/$2" -crop 350x600+150+0 +repage "$T/b.png"
  differing=$(compare -metric AE "$T/a.png" "$T/b.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "the board of $2 differs from $1 in $differing pixels"
}
int_at() { od -An -td4 -j"$2" -N4 "$1" | tr -d ' '; }
bytes_at() { od -An -tu1 -j"$2" -N"$3" "$1" | tr -s ' ' | sed 's/^ //'; }

BLOOPLAND_TRACE_FD=3 "$game" 3>>"$TRACE" 2>"$T/err" &
pid=$!
W=$(timeout 20 xdotool search --sync --onlyvisible --name '^Bloopland$' | head -1)
[ -n "$W" ] || fail "no window titled Bloopland"
wait_trace 0 '^present 2$'

# 1. Edit opens the editor with the size dialog.
from=$(overlay_mark)
click 400 520
wait_trace "$from" '^enter 6$'
wait_trace "$from" '^button [0-9]+ [0-9]+ Ok$'
settle 560 580 || fail "no frame after the pointer came to 560 580"
shot 01_enter.png

# 2. Ok at its traced centre.
# shellcheck disable=SC2046
click $(overlay_after "$from" button Ok)

# 3. Two triplets and a skull, then the name.
click 692 132
for x in 176 222 268; do click "$x" 26; done
click 756 132
for x in 313 359 405; do click "$x" 26; done
click 756 324
click 336 72
click 725 60
xdotool type Zig
xdotool key Return
settle 560 580 || fail "no frame after the pointer came to 560 580"
shot 02_painted.png

# 4. Saved through the chooser.
pick File "Save Puzzle Set..." || fail "no Save Puzzle Set..."
overlay_until "$OVERLAY_PICKED" "^chooser open$" || fail "no chooser for the save"
chooser_type "$T/mine" || fail "the chooser did not take $T/mine"
chooser_return "^chooser chosen$" || fail "Return did not save"
i=0
until [ -f "$T/mine.bpz" ]; do
  i=$((i + 1))
  [ $i -gt 400 ] && fail "no $T/mine.bpz"
  sleep 0.05
done
f="$T/mine.bpz"
[ "$(wc -c < "$f" | tr -d ' ')" = 105 ] || fail "mine.bpz is $(wc -c < "$f") bytes"
[ "$(head -c4 "$f")" = BPZ0 ] || fail "mine.bpz does not start with BPZ0"
[ "$(int_at "$f" 4)" = 1 ] || fail "count $(int_at "$f" 4)"
[ "$(head -c19 "$f" | tail -c3)" = Zig ] || fail "the name is not Zig"
[ "$(int_at "$f" 19) $(int_at "$f" 23) $(int_at "$f" 27) $(int_at "$f" 31)" = "10 7 10 500" ] ||
  fail "rows, columns, danger, shots: $(int_at "$f" 19) $(int_at "$f" 23) $(int_at "$f" 27) $(int_at "$f" 31)"
[ "$(bytes_at "$f" 35 14)" = "1 1 1 2 2 2 0 0 0 0 8 0 0 0" ] || fail "cells: $(bytes_at "$f" 35 14)"

# 5. Back to the menu: saved, so at once.
from=$(overlay_mark)
click 725 15
wait_trace "$from" '^enter 2$'

# 6. Edit again and open the set over the size dialog, which then closes.
from=$(overlay_mark)
click 400 520
wait_trace "$from" '^enter 6$'
wait_trace "$from" '^button [0-9]+ [0-9]+ Ok$'
pick File "Open Puzzle Set..." || fail "no Open Puzzle Set..."
overlay_until "$OVERLAY_PICKED" "^chooser open$" || fail "no chooser for the open"
chooser_type "$T/mine.bpz" || fail "the chooser did not take $T/mine.bpz"
chooser_return "^chooser chosen$" || fail "Return did not open"
settle 560 580 || fail "no frame after the pointer came to 560 580"
shot 03_reopened.png
same_board 02_painted.png 03_reopened.png

# 7. A save under a plain file fails, says so and stays.
from=$(overlay_mark)
pick File "Save Puzzle Set..." || fail "no Save Puzzle Set..."
overlay_until "$OVERLAY_PICKED" "^chooser open$" || fail "no chooser for the failed save"
chooser_type "$T/mine.bpz/x" || fail "the chooser did not take $T/mine.bpz/x"
chooser_return "^chooser chosen$" || fail "Return did not choose"
settle 560 580 || fail "no frame after the pointer came to 560 580"
shot 04_save_failed.png
convert "$out/03_reopened.png" -crop 300x120+250+240 +repage "$T/a.png"
convert "$out/04_save_failed.png" -crop 300x120+250+240 +repage "$T/b.png"
[ "$(compare -metric AE "$T/a.png" "$T/b.png" null: 2>&1)" != 0 ] || fail "no box over the editor"
xdotool key Return
settle 561 580 || fail "no frame after the pointer came to 561 580"
shot 04_then_ok.png
same_board 03_reopened.png 04_then_ok.png
tail -n +"$((from + 1))" "$TRACE" | grep -q ' enter ' && fail "the editor was left"
[ -e "$T/mine.bpz/x.bpz" ] && fail "something was written"

# 8. Ctrl+Q ends the program.
xdotool key ctrl+q
i=0
while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
kill -0 "$pid" 2>/dev/null && fail "still running after Ctrl+Q"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "editor display: ok"
