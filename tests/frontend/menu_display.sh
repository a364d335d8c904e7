#!/bin/sh
# The game under X from its main menu: the first run's full screen, the
# files written at exit, a windowed run whose clicked choices come back on
# the next start, SIGTERM at the menu, and the two-player modes from a
# choice file. Read through the timing trace; the pictures go to
# $BLOOP_TEST_OUTPUT/frontend/.
# Usage: menu_display.sh <path to bin/bloopland>
game="$1"
[ -n "$DISPLAY" ] || { echo "no DISPLAY"; exit 77; }
for tool in xdotool xwininfo import compare; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
export BLOOPLAND_ALERTS=stderr ALSOFT_DRIVERS=null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pid=""
fail() { echo "FAIL: $*"; [ -n "$pid" ] && kill "$pid" 2>/dev/null; exit 1; }

# Every wait is on the program's trace; the limits only bound a failure, and
# are wide, as a sanitizer build on a busy machine loads slowly.
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
OVERLAY_TIMEOUT=120

# A fresh per-user folder; "windowed" seeds a windowed start.
fresh() {
  export XDG_DATA_HOME="$work/data$1"
  data="$XDG_DATA_HOME/bloopland"
  mkdir -p "$data"
  [ "$2" = windowed ] && printf 'BWS1\0\0\0\0' > "$data/FullScreen.dat"
  trace="$work/trace$1.txt"
  TRACE="$trace"
  : > "$trace"
}

# Starts the game and waits until the menu is on screen and taking input:
# it is entered, its first picture shown, and a pointer move sent after that
# has come back in the trace.
start() {
  from=$(overlay_mark)
  BLOOPLAND_TRACE_FD=3 "$game" 3>>"$trace" &
  pid=$!
  win=$(timeout 60 xdotool search --sync --onlyvisible --name '^Bloopland$' | head -1)
  [ -n "$win" ] || fail "no window titled Bloopland"
  W=$win
  overlay_until "$from" "^enter 2$" || fail "the main menu was never entered"
  overlay_until "$from" "^present 2$" || fail "the main menu was never shown"
  settle 50 580 || fail "the move to 50 580 never came back"
}

size() { xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

stop_with() {
  if [ "$1" = term ]; then kill -TERM "$pid"; else xdotool key --window "$win" ctrl+q; fi
  i=0
  while kill -0 "$pid" 2>/dev/null && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
  kill -0 "$pid" 2>/dev/null && fail "still running 60 s after $1"
  wait "$pid"
  status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "exit status $status after $1"
  tail -1 "$trace" | grep -q " quit$" || fail "no quit line after $1"
}

magics_ok() {
  for pair in HighScores:BHS0 Profiles:BPR0 Progress:BPG0 FullScreen:BWS1 Menu:BMS0; do
    f="$data/${pair%%:*}.dat"
    [ "$(head -c4 "$f" 2>/dev/null)" = "${pair#*:}" ] || fail "$f lacks ${pair#*:} after $1"
  done
  [ -e "$data/PrefSaver.dat" ] && fail "PrefSaver.dat written at exit"
  return 0
}

# 1. First run: full screen (the root's size); the menu comes after the loading screen.
fresh 1
start
root=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
i=0
while [ "$(size)" != "$root" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(size)" = "$root" ] || fail "first run is $(size), not full screen $root"
stop_with ctrl+q
magics_ok "a first run"
[ -e "$data/WindowState.dat" ] && fail "WindowState.dat written after a full-screen run"

# 2. Windowed: a click on the difficulty switch is there again on the next start.
fresh 2 windowed
start
[ "$(size)" = "800x600" ] || fail "windowed start is $(size)"
xdotool mousemove --window "$win" 400 520 click 1
settle 50 580 || fail "the move to 50 580 never came back"
import -window "$win" -crop 400x200+200+360 "$work/before.png"
stop_with ctrl+q
magics_ok "a windowed run"
[ "$(head -c4 "$data/WindowState.dat")" = "BWS1" ] || fail "no WindowState.dat after a windowed run"
[ "$(od -An -td4 -j12 -N4 "$data/Menu.dat" | tr -d ' ')" = "3" ] || fail "Hard was not saved"
start
import -window "$win" -crop 400x200+200+360 "$work/after.png"
diff=$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1)
[ "$diff" = "0" ] || fail "the switches differ after a restart ($diff pixels)"

# 3. Start reaches the game screen; Ctrl+Q there still writes every file.
stop_with ctrl+q
rm -f "$data/Menu.dat" "$data/HighScores.dat"
start
from=$(overlay_mark)
xdotool mousemove --window "$win" 400 270 click 1
overlay_until "$from" "^enter 4$" || fail "Start did not reach the game screen"
overlay_until "$from" "^present 4$" || fail "the game screen was never shown"
stop_with ctrl+q
magics_ok "quitting from the game"
start

# 4. SIGTERM at the menu still writes the files.
rm -f "$data/Menu.dat"
stop_with term
magics_ok "SIGTERM"

# 5. The two-player modes from a choice file (multiplayer, mode, difficulty):
# Spider starts at once, Tournament shows its setup first and enters nothing;
# either choice is there again after a restart.
out="${BLOOP_TEST_OUTPUT:-$work}/frontend"
mkdir -p "$out"
menu_file() { printf "BMS0\\1\\0\\0\\0\\$1\\0\\0\\0\\$2\\0\\0\\0" > "$data/Menu.dat"; }
menu_is() {
  [ "$(od -An -td4 -j4 -N12 "$data/Menu.dat" | tr -s ' ' | sed 's/^ //')" = "$1" ] ||
    fail "Menu.dat holds $(od -An -td4 -j4 -N12 "$data/Menu.dat") after $2, not $1"
}
fresh 5 windowed
menu_file 4 2
start
xdotool mousemove --window "$win" 400 270 click 1
i=0
while ! grep -q " enter 4$" "$trace" && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
grep -q " enter 4$" "$trace" || fail "Start did not reach the Spider game"
i=0
while ! grep -q " play 4$" "$trace" && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
import -window "$win" "$out/menu_spider.png" || fail "no picture menu_spider.png"
stop_with ctrl+q
menu_is "1 4 2" "a Spider game"
start
stop_with ctrl+q
menu_is "1 4 2" "a restart"

fresh 6 windowed
menu_file 5 3
start
xdotool mousemove --window "$win" 400 270 click 1
i=0
while ! grep -q " button [0-9]* [0-9]* Play$" "$trace" && [ $i -lt 100 ]; do
  sleep 0.1
  i=$((i + 1))
done
grep -q " button [0-9]* [0-9]* Play$" "$trace" || fail "no Tournament Setup after Start"
sleep 0.3
import -window "$win" "$out/tournament_setup.png" || fail "no picture tournament_setup.png"
grep -q " enter 4$" "$trace" && fail "a tournament started before its setup"
stop_with ctrl+q
menu_is "1 5 3" "the tournament setup"
start
stop_with ctrl+q
menu_is "1 5 3" "a restart"
echo "menu display: ok"
