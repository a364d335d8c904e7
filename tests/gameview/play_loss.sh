#!/bin/bash
# A lost game in the window, end to end: straight shots on a shallow board
# with a short danger meter overflow it within 12 shots; the pieces turn to
# skulls, the game ends and the screen goes back to the menu by itself.
# The skull board is saved to the test output folder. Skips (77) without a
# display.
set -u
harness="$1"
[ -n "${DISPLAY:-}" ] || exit 77
dir="${BLOOP_TEST_OUTPUT:-/tmp}/gamescreen"
mkdir -p "$dir"
out=$(timeout 100 "$harness" --custom 5,8,3,0,2 --auto-fire --print-state \
    --end-shot "$dir/loss_skulls.png" 2> /dev/null)
status=$?
echo "$out"
[ "$status" -eq 0 ] || { echo "harness status $status"; exit 1; }
echo "$out" | grep -q '^ended lost' || { echo "no loss"; exit 1; }
echo "$out" | grep -q '^back at the menu' || { echo "the menu was not reached"; exit 1; }
shots=$(echo "$out" | grep '^aim=' | tail -1 | sed 's/.*shots=\([0-9]*\).*/\1/')
[ "$shots" -le 12 ] || { echo "$shots shots"; exit 1; }
[ -s "$dir/loss_skulls.png" ] || { echo "no skull picture"; exit 1; }
echo "$dir/loss_skulls.png"
