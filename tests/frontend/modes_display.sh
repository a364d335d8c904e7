#!/bin/sh
# The real program under X with the single-player modes: from the main menu,
# Start reaches the game screen in Armageddon and in Puzzle; a Journey with
# a saved place (level 7, 12000 points) asks to continue instead, and
# "Continue Game" reaches the game screen; quitting there records nothing,
# and after a restart the choice is Journey again and asks again. Each run
# seeds its own "Menu.dat" and "Progress.dat"; every step waits on the
# program's trace. The pictures go to $BLOOP_TEST_OUTPUT/frontend/.
# Usage: modes_display.sh <path to bin/bloopland> <path to bin/bloopsim>
game="$1"
sim="$2"
[ -n "$DISPLAY" ] || { echo "no DISPLAY"; exit 77; }
for tool in xdotool import od; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
export BLOOPLAND_ALERTS=stderr ALSOFT_DRIVERS=null
T=$(mktemp -d)
out="${BLOOP_TEST_OUTPUT:-$T}/frontend"
mkdir -p "$out"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$T"' EXIT
fail() {
  echo "FAIL: $*"
  [ -n "$TRACE" ] && cut -d" " -f2- "$TRACE" | tail -20
  import -window root "$out/modes_failure.png" 2>/dev/null
  exit 1
}

. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"

# A fresh, windowed per-user folder whose choice file names players 0, the
# mode given and Medium.
fresh() {
  export XDG_DATA_HOME="$T/data$1"
  D="$XDG_DATA_HOME/bloopland"
  mkdir -p "$D"
  printf 'BWS1\0\0\0\0' > "$D/FullScreen.dat"
  printf "BMS0\\0\\0\\0\\0\\$2\\0\\0\\0\\2\\0\\0\\0" > "$D/Menu.dat"
  TRACE="$T/trace$1.txt"
  : > "$TRACE"
}

# Waits for a trace line after line FROM that matches the extended regular
# expression; the time stamp is not part of what is matched.
wait_trace() { overlay_until "$@" || fail "no '$2' in the trace"; }

start() {
  from=$(overlay_mark)
  BLOOPLAND_TRACE_FD=3 "$game" 3>>"$TRACE" 2>"$T/err" &
  pid=$!
  W=$(timeout 20 xdotool search --sync --onlyvisible --name '^Bloopland$' | head -1)
  [ -n "$W" ] || fail "no window titled Bloopland"
  wait_trace "$from" '^present 2$'
}

quit() {
  xdotool key --window "$W" ctrl+q
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  kill -0 "$pid" 2>/dev/null && fail "still running 10 s after Ctrl+Q"
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after Ctrl+Q"
}

# Start at its place on the menu.
press_start() {
  xdotool mousemove --window "$W" 400 270 click 1
}

int_at() { od -An -td4 -j"$2" -N4 "$1" | tr -d ' '; }

# 1. and 2. Armageddon, then Puzzle: Start goes straight into the game.
n=0
for mode in 1 2; do
  n=$((n + 1))
  fresh "$n" "$mode"
  start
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
start
from=$(overlay_mark)
press_start
at=$(overlay_wait "$from" button "Continue Game") || fail "no continue question"
grep -q " enter 4$" "$TRACE" && fail "Journey went into the game without asking"
import -window "$W" "$out/menu_continue.png" || fail "no picture menu_continue.png"
echo "screenshot $out/menu_continue.png"
from=$(overlay_mark)
# shellcheck disable=SC2086
xdotool mousemove --window "$W" $at click 1
wait_trace "$from" '^enter 4$'
wait_trace "$from" '^play 4$'
import -window "$W" "$out/menu_journey7.png" || fail "no picture menu_journey7.png"
echo "screenshot $out/menu_journey7.png"
quit
# Quitting in the middle of a level records nothing.
[ "$(od -An -tx1 "$D/Progress.dat")" = "$saved" ] || fail "Progress.dat changed"
[ "$(int_at "$D/Menu.dat" 8)" = 3 ] || fail "Journey was not kept"

# 4. The choice comes back after a restart, and so does the question.
start
from=$(overlay_mark)
press_start
overlay_wait "$from" button "Continue Game" > /dev/null || fail "no continue question after a restart"
quit
echo "modes display: ok"
