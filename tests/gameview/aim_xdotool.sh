#!/bin/bash
# The real X path, the warp's own motion events included: ten moves of 20
# pixels to the right must turn the cannon by 200 x pi/700, so no move was
# cancelled by the echo of its warp; a move far outside the window must not
# pause the game. The moves are relative: the classic library warps the
# pointer back to the warp point after each, the compatibility layer keeps a
# hidden, grabbed pointer in relative mode where it went (and takes no motion
# from a jump to where it already is), so only a step from wherever it rests
# is the same move on both. The pointer starts outside the window, so taking
# the capture must not turn the cannon either. A pause nobody asked for
# (another client took the focus) makes the harness say so and exit with 1.
# Skips (77) without a display or xdotool.
set -u
harness="$1"
[ -n "${DISPLAY:-}" ] && command -v xdotool > /dev/null || exit 77
out=$(mktemp)
trace=$(mktemp)
trap 'rm -f "$out" "$trace"' EXIT
. "${BLOOP_SOURCE_DIR:-.}/tests/support/waits.sh"
# The trace's "pointer" line says a move has been handled (and the pointer
# warped back) in a frame shown; each move waits for it, so no two moves
# meet in one drain.
seen() { grep -c " pointer " "$trace"; }
moved_after() {
    for _ in $(seq 1 400); do [ "$(seen)" -gt "$1" ] && return 0; sleep 0.05; done
    echo "a move was never handled"
    kill "$pid"
    exit 1
}
xdotool mousemove 1000 700
BLOOPLAND_TRACE_FD=3 "$harness" --play --print-state --seed 12345 --difficulty 0 > "$out" 2> /dev/null 3> "$trace" &
pid=$!
for _ in $(seq 1 200); do grep -q '^ready' "$out" && break; sleep 0.05; done
grep -q "^ready" "$out" || { echo "no ready line"; kill "$pid"; exit 1; }
for _ in $(seq 1 10); do
    before=$(seen)
    xdotool mousemove_relative -- 20 0
    moved_after "$before"
done
xdotool click 1
for _ in $(seq 1 400); do grep -q '^aim=.* shots=1 ' "$out" && break; sleep 0.05; done
before=$(seen)
# From the warp point to beyond the window's far corner.
xdotool mousemove_relative -- 600 423
moved_after "$before"
kill -TERM "$pid"
status=0
wait_exit "$pid" "the harness after SIGTERM" || status=$?
cat "$out"
if grep -q '^paused by focus loss' "$out" || [ "$status" -ne 0 ]; then
    echo "harness status $status"
    exit 1
fi
first=$(grep -m1 '^aim=' "$out")
last=$(grep '^aim=' "$out" | tail -1)
# 1.5 pi + 200 x pi / 700, single precision pi, within 0.5 %.
awk -v line="$first" 'BEGIN {
    split(line, f, /[= ]/); aim = f[2] + 0; want = 4.712385 + 200 * 3.14159 / 700;
    if (aim < want * 0.995 || aim > want * 1.005) { print "aim " aim " wanted " want; exit 1 }
}' || exit 1
case "$first" in *"shots=1 paused=0"*) ;; *) echo "first shot line: $first"; exit 1 ;; esac
case "$last" in *"paused=0"*) ;; *) echo "paused after leaving the window: $last"; exit 1 ;; esac
echo "aim path ok"
