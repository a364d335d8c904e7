#!/bin/sh
# The X server going away under the running main menu (a session ending, a
# nested server closed): the game writes the player's files without touching
# the display, says so on stderr and exits with 1. It runs on an X server of
# its own, which the script kills once the menu is on screen.
# Usage: display_lost_display.sh <path to bin/bloopland> <path to bin/recdump>
game="$1"
recdump="$2"
command -v Xvfb >/dev/null 2>&1 || { echo "no Xvfb"; exit 77; }
export BLOOPLAND_ALERTS=stderr ALSOFT_DRIVERS=null
work=$(mktemp -d)
pid=""
server=""
trap 'kill $pid $server 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/err" ] && tail -5 "$work/err"
  exit 1
}
# Waits up to 60 s for the command to succeed; the program's own reports
# are what is waited on, never a fixed delay.
wait_until() {
  what="$1"
  shift
  i=0
  until "$@"; do
    i=$((i + 1))
    [ $i -le 1200 ] || fail "no $what within 60 s"
    sleep 0.05
  done
}

# A windowed start, so that the window's file is written too.
export XDG_DATA_HOME="$work/data"
data="$XDG_DATA_HOME/bloopland"
mkdir -p "$data"
printf 'BWS1\0\0\0\0' > "$data/FullScreen.dat"

# The server picks a free display and writes its number once it listens.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4> "$work/display" 2> /dev/null &
server=$!
wait_until "display from Xvfb" test -s "$work/display"
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY

trace="$work/trace"
BLOOPLAND_TRACE_FD=3 "$game" 3> "$trace" 2> "$work/err" &
pid=$!
wait_until "main menu on screen" grep -q " present 2$" "$trace"

kill -KILL "$server"
wait "$server" 2> /dev/null
server=""
# The game notices at its next call into X, at the latest its next event poll.
wait_until "exit after the server went" sh -c "! kill -0 $pid 2> /dev/null"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
grep -q "connection to the display was lost" "$work/err" || fail "stderr says nothing of the display"
grep -q " quit$" "$trace" && fail "the loop ended as at a quit"

for name in HighScores Profiles Progress WindowState FullScreen Menu; do
  file="$data/$name.dat"
  [ -f "$file" ] || fail "$name.dat was not written"
  "$recdump" "$file" > "$work/dump" 2>&1 || fail "recdump cannot read $name.dat"
  grep -q "complete" "$work/dump" || fail "$name.dat does not read complete: $(cat "$work/dump")"
done
[ -e "$data/PrefSaver.dat" ] && fail "PrefSaver.dat written, as only the dialog's OK does"
# The window's size as it was: the place is the last one known.
[ "$(od -An -td4 -j12 -N8 "$data/WindowState.dat" | tr -s ' ')" = " 800 600" ] ||
  fail "window state $(od -An -td4 "$data/WindowState.dat")"
echo "display lost: every file written"
