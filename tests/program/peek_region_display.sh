#!/bin/sh
# The main menu under X after its first two peeks, which the loop showed by
# repainting only the pieces' rectangles: the window must look exactly as it
# does once the whole picture is drawn again (an unmap and map exposes it).
# A piece's rectangle drawn too small would leave a trail behind it.
# Usage: peek_region_display.sh <path to bin/bloopland>
game="$1"
[ -n "$DISPLAY" ] || { echo "no DISPLAY"; exit 77; }
for tool in xdotool import compare; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
export BLOOPLAND_ALERTS=stderr ALSOFT_DRIVERS=null
work=$(mktemp -d)
pid=""
trap 'rm -rf "$work"; [ -n "$pid" ] && kill "$pid" 2>/dev/null' EXIT
fail() { echo "FAIL: $*"; exit 1; }

export XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_DATA_HOME/bloopland"
printf 'BWS1\0\0\0\0' > "$XDG_DATA_HOME/bloopland/FullScreen.dat"
# The pointer stays off the window, so no control lights up between shots.
xdotool mousemove 0 0
trace="$work/trace.txt"
BLOOPLAND_TRACE_FD=3 "$game" 3>"$trace" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Bloopland$' | head -1)
[ -n "$win" ] || fail "no window titled Bloopland"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
TRACE="$trace"
overlay_until 0 "^present 2$" || fail "the main menu was never shown"
xdotool mousemove 1430 890

# The peeks at 1 s and 3 s end before the next starts at 8 s; the frame after
# the second one's end has repainted its last place.
OVERLAY_TIMEOUT=60
overlay_until 0 "^peek done$" || fail "no peek ended"
second=$(grep -n " peek done$" "$trace" | head -1 | cut -d: -f1)
overlay_until "$second" "^peek done$" || fail "no second peek ended"
second=$(grep -n " peek done$" "$trace" | sed -n 2p | cut -d: -f1)
overlay_until "$second" "^frame$" || fail "no frame after the second peek"
import -window "$win" "$work/regions.png" || fail "no shot of the window"
from=$(overlay_mark)
xdotool windowunmap --sync "$win"
xdotool windowmap --sync "$win"
# The map exposes the window: the whole picture is drawn again.
overlay_until "$from" "^frame$" || fail "no frame after the window came back"
import -window "$win" "$work/whole.png" || fail "no second shot"
differing=$(compare -metric AE "$work/regions.png" "$work/whole.png" "$work/diff.png" 2>&1)
if [ "$differing" != 0 ]; then
  out="${BLOOP_TEST_OUTPUT:-.}/render"
  mkdir -p "$out"
  cp "$work/regions.png" "$work/whole.png" "$work/diff.png" "$out/" 2>/dev/null
  fail "$differing pixels differ after the peeks (shots in $out)"
fi
xdotool key --window "$win" ctrl+q
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "the window after two peeks equals a whole redraw"
