#!/bin/bash
# Another client taking the input focus, on the real X path: the game pauses
# (as it must for a player who switches away), and the harness, which
# expects no pause its script did not ask for, says "paused by focus loss"
# and ends with status 1. Skips (77) without a display, xdotool or xwininfo.
set -u
harness="$1"
[ -n "${DISPLAY:-}" ] && command -v xdotool > /dev/null && command -v xwininfo > /dev/null ||
    exit 77
out=$(mktemp)
trap 'rm -f "$out"' EXIT
. "${BLOOP_SOURCE_DIR:-.}/tests/support/waits.sh"
"$harness" --play --print-state --seed 12345 --difficulty 0 > "$out" 2>&1 &
pid=$!
for _ in $(seq 1 200); do grep -q '^ready' "$out" && break; sleep 0.05; done
grep -q '^ready' "$out" || { echo "no ready line"; kill "$pid"; exit 1; }
# Without a window manager the root window is the one other place focus can
# go. The window is given the focus first, whatever an earlier client left.
# The search is the harness's own window, asked for again while it has no
# answer: xdotool ends with an X error when a window it walks (an earlier
# test's, being taken down) goes away under it.
win=""
for _ in $(seq 1 200); do
    win=$(xdotool search --all --onlyvisible --pid "$pid" --name Bloopland 2> /dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.05
done
[ -n "$win" ] || { echo "no harness window"; kill "$pid"; exit 1; }
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
bounded xdotool windowfocus --sync "$win" ||
    { echo "the harness window never took the focus"; kill "$pid"; exit 1; }
xdotool windowfocus "$root"
# The harness logs each focus event it sees and reports the pause it finds.
for _ in $(seq 1 400); do grep -q '^paused by focus loss' "$out" && break; sleep 0.05; done
# Focus follows the pointer again (PointerRoot, the server's default).
xdotool windowfocus 1 2> /dev/null
kill -TERM "$pid"
status=0
wait_exit "$pid" "the harness after SIGTERM" || status=$?
cat "$out"
grep -q '^focus lost input' "$out" || { echo "no focus loss logged"; exit 1; }
grep -q '^paused by focus loss' "$out" || { echo "no report of the pause"; exit 1; }
grep '^aim=' "$out" | tail -1 | grep -q 'paused=1' || { echo "the game was not paused"; exit 1; }
[ "$status" -eq 1 ] || { echo "harness status $status, wanted 1"; exit 1; }
echo "focus loss reported"
