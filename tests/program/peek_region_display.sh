#!/bin/sh
# The main menu under X after its first two peeks, which the loop showed by
# repainting only the pieces' rectangles: the window must look exactly as it
# does once the whole picture is drawn again (an unmap and map exposes it).
# A piece's rectangle drawn too small would leave a trail behind it.
# Usage: peek_region_display.sh <path to bin/bloopland>
game="$1"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
display_setup - xdotool import compare
# The pointer stays off the window, so no control lights up between shots.
xdotool mousemove 0 0
launch_game "$game"
xdotool mousemove 1430 890

# The peeks at 1 s and 3 s end before the next starts at 8 s; the frame after
# the second one's end has repainted its last place.
OVERLAY_TIMEOUT=60
overlay_until 0 "^peek done$" || fail "no peek ended"
second=$(grep -n " peek done$" "$TRACE" | head -1 | cut -d: -f1)
overlay_until "$second" "^peek done$" || fail "no second peek ended"
second=$(grep -n " peek done$" "$TRACE" | sed -n 2p | cut -d: -f1)
overlay_until "$second" "^frame$" || fail "no frame after the second peek"
im_import -window "$W" "$T/regions.png" || fail "no shot of the window"
from=$(overlay_mark)
bounded xdotool windowunmap --sync "$W" || fail "the window was never unmapped"
bounded xdotool windowmap --sync "$W" || fail "the window was never mapped again"
# The map exposes the window: the whole picture is drawn again.
overlay_until "$from" "^frame$" || fail "no frame after the window came back"
im_import -window "$W" "$T/whole.png" || fail "no second shot"
differing=$(im_compare -metric AE "$T/regions.png" "$T/whole.png" "$T/diff.png" 2>&1)
if [ "$differing" != 0 ]; then
  out="${BLOOP_TEST_OUTPUT:-.}/render"
  mkdir -p "$out"
  cp "$T/regions.png" "$T/whole.png" "$T/diff.png" "$out/" 2>/dev/null
  fail "$differing pixels differ after the peeks (shots in $out)"
fi
key_to "$W" ctrl+q
game_ended "Ctrl+Q"
echo "the window after two peeks equals a whole redraw"
