#!/bin/sh
# The in-game commands in the real program under X, as a player tries them:
# Esc shows the pause menu, the bar sets a five-minute limit that counts on
# in the game and on the menu, "Abort Game" ends a paused game, the next
# game holds the pointer again, and "Last Game" then "Abort Game" ends the
# program. Then a lost Child game in the harness asks for a name, and the
# typed name is stored. Every step waits on the program's trace or printed
# state; the pictures go to $BLOOP_TEST_OUTPUT/gamescreen/.
# Usage: ingame_xdotool.sh <bin/bloopland> <bin/game_harness>
game="$1"
harness="$2"
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY"; exit 77; }
for tool in xdotool import convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
export BLOOPLAND_ALERTS=stderr ALSOFT_DRIVERS=null
T=$(mktemp -d)
out="${BLOOP_TEST_OUTPUT:-$T}/gamescreen"
mkdir -p "$out"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$T"' EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$TRACE" ] && cut -d" " -f2- "$TRACE" | tail -20
  exit 1
}

export XDG_DATA_HOME="$T/data"
D="$XDG_DATA_HOME/bloopland"
mkdir -p "$D"
printf 'BWS1\0\0\0\0' > "$D/FullScreen.dat"

. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
TRACE="$T/trace.txt"
: > "$TRACE"

wait_trace() { overlay_until "$@" || fail "no '$2' in the trace"; }
# Pixels of the countdown's corner in picture $1 that are yellow, or red.
corner() {
  case "$2" in
    yellow) fx='(r>0.8&&g>0.8&&b<0.3)?1:0' ;;
    red) fx='(r>0.8&&g<0.3&&b<0.3)?1:0' ;;
  esac
  convert "$1" -crop 80x20+0+0 +repage -fx "$fx" -format '%[fx:round(mean*w*h)]' info:
}
shot() { import -window "$W" "$out/$1" || fail "no picture $1"; }

BLOOPLAND_TRACE_FD=3 "$game" 3>>"$TRACE" 2>"$T/err" &
pid=$!
W=$(timeout 20 xdotool search --sync --onlyvisible --name '^Bloopland$' | head -1)
[ -n "$W" ] || fail "no window titled Bloopland"
wait_trace 0 '^present 2$'

# Start, and Esc once play has begun: the pause menu.
from=$(overlay_mark)
xdotool mousemove --window "$W" 400 270 click 1
wait_trace "$from" '^play 4$'
xdotool key Escape
pick Timer "Play for 5 Minutes" || fail "no Timer menu over the paused game"
from=$(overlay_mark)
xdotool mousemove --window "$W" 700 560 mousemove --window "$W" 701 560
wait_trace "$from" '^pointer 701 560$'
shot ingame_paused.png
[ "$(corner "$out/ingame_paused.png" yellow)" -gt 20 ] || fail "no yellow countdown in the game"

# Abort the paused game: the menu, still counting.
from=$(overlay_mark)
pick Game "Abort Game" || fail "no Abort Game"
wait_trace "$from" '^present 2$'
shot ingame_menu.png
[ "$(corner "$out/ingame_menu.png" yellow)" -gt 20 ] || fail "no countdown on the menu"

# The next game holds the pointer inside the window.
from=$(overlay_mark)
xdotool mousemove --window "$W" 400 270 click 1
wait_trace "$from" '^play 4$'
xdotool mousemove 5000 5000
inside=0
for _ in $(seq 1 40); do
  eval "$(xdotool getmouselocation --shell)"
  px=$X
  py=$Y
  eval "$(xdotool getwindowgeometry --shell "$W")"
  if [ "$px" -ge "$X" ] && [ "$px" -lt $((X + WIDTH)) ] && [ "$py" -ge "$Y" ] &&
     [ "$py" -lt $((Y + HEIGHT)) ]; then
    inside=1
    break
  fi
  sleep 0.05
done
[ "$inside" = 1 ] || fail "the pointer left the window during play"

# The last game: its end ends the program.
xdotool key Escape
pick Game "Last Game" || fail "no Last Game"
pick Game "Abort Game" || fail "no Abort Game in the last game"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" = 0 ] || fail "the program ended with $status"
entries=$(grep -c ' enter 2$' "$TRACE")
[ "$entries" = 2 ] || fail "the menu was entered $entries times, wanted 2"

# A lost Child game asks for a name; Return stores it.
S="$T/state.txt"
: > "$S"
"$harness" --play --seed 1 --difficulty 0 --auto-fire --print-state > "$S" 2>/dev/null &
pid=$!
i=0
until grep -q '^high-score' "$S"; do
  i=$((i + 1))
  [ $i -gt 600 ] && fail "no high-score dialog"
  sleep 0.05
done
HW=$(timeout 20 xdotool search --onlyvisible --name '^Bloopland$' | head -1)
xdotool mousemove --sync --window "$HW" 400 300
xdotool type --delay 120 Ada
xdotool key Return
status=0
wait "$pid" || status=$?
pid=""
top=$(tail -1 "$S")
[ "$top" = "top Ada 10 cheesy=0 won=0" ] || { cat "$S"; fail "stored: $top"; }
echo "in-game commands ok"
