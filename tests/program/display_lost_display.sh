#!/bin/sh
# The X server going away under the running main menu (a session ending, a
# nested server closed): the game writes the player's files without touching
# the display, says so on stderr and exits with 1. It runs on an X server of
# its own, which the script kills once the menu is on screen.
# Usage: display_lost_display.sh <path to bin/bloopland> <path to bin/recdump>
game="$1"
recdump="$2"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
# The program's own reports are what is waited on, never a fixed delay; the
# window comes up on a server started for it alone, which may be slow.
OVERLAY_TIMEOUT=60
# Its per-user folder starts windowed, so that the window's file is written too.
display_setup --own-server - Xvfb
server=""
trap 'kill $pid $server 2>/dev/null; rm -rf "$T"' EXIT

# The server picks a free display and writes its number once it listens.
Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4> "$T/display" 2> /dev/null &
server=$!
overlay_poll test -s "$T/display" || fail "no display from Xvfb within 60 s"
DISPLAY=":$(head -1 "$T/display")"
export DISPLAY

BLOOPLAND_TRACE_FD=3 "$game" 3> "$TRACE" 2> "$T/err" &
pid=$!
wait_trace 0 '^present 2$'

kill -KILL "$server"
wait "$server" 2> /dev/null
server=""
# The game notices at its next call into X, at the latest its next event poll.
game_ended "the server went" 1
grep -q "connection to the display was lost" "$T/err" || fail "stderr says nothing of the display"
# A closed connection leaves no system error: none is given as a reason.
grep -q "display was lost (Success)" "$T/err" && fail "a lost display is put down to 'Success'"
grep -q " quit$" "$TRACE" && fail "the loop ended as at a quit"

for name in HighScores Profiles Progress WindowState FullScreen Menu; do
  file="$D/$name.dat"
  [ -f "$file" ] || fail "$name.dat was not written"
  "$recdump" "$file" > "$T/dump" 2>&1 || fail "recdump cannot read $name.dat"
  grep -q "complete" "$T/dump" || fail "$name.dat does not read complete: $(cat "$T/dump")"
done
[ -e "$D/PrefSaver.dat" ] && fail "PrefSaver.dat written, as only the dialog's OK does"
# The window's size as it was: the place is the last one known.
[ "$(od -An -td4 -j12 -N8 "$D/WindowState.dat" | tr -s ' ')" = " 800 600" ] ||
  fail "window state $(od -An -td4 "$D/WindowState.dat")"
echo "display lost: every file written"
