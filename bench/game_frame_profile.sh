#!/bin/sh
# Where the CPU time of a busy game-screen frame goes: game_frame under perf,
# then the samples by thread (the rasterizer's numbered workers together) and
# library, and the busiest of our own functions on the main thread. A long run
# (3000 frames unless given) so that start-up hardly shows. Needs perf and
# xvfb-run.
#
#   bench/game_frame_profile.sh [build/bin/game_frame] [frames]
set -eu

bin=${1:-build/bin/game_frame}
frames=${2:-3000}
for tool in perf xvfb-run; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "game_frame_profile: $tool is needed" >&2
        exit 1
    fi
done
if [ ! -x "$bin" ]; then
    echo "game_frame_profile: no program at $bin" >&2
    exit 1
fi

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT INT TERM

xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp -noreset" \
    perf record -F 999 -g -o "$dir/perf.data" "$bin" --frames "$frames" \
    >"$dir/frame.txt" 2>"$dir/record.txt"
grep -E "renderer|process CPU|main thread|other threads|our share|goal" "$dir/frame.txt"

echo "samples by thread and library, percent of all:"
perf report -i "$dir/perf.data" --no-children --sort comm,dso --stdio -g none 2>/dev/null |
    awk '/^ *[0-9.]+%/ {
            pct = $1; sub("%", "", pct)
            comm = $2; sub(/-[0-9]+$/, "-N", comm)
            dso = $3; for (i = 4; i <= NF; i++) dso = dso " " $i
            sub(/ tid [0-9]+/, "", dso)
            sum[comm "  " dso] += pct
         }
         END { for (k in sum) if (sum[k] >= 0.1) printf "%7.2f%%  %s\n", sum[k], k }' |
    sort -rn | head -n 15

name=$(basename "$bin")
echo "our busiest functions on the main thread, percent of all:"
perf report -i "$dir/perf.data" --no-children --comms "$(printf '%.15s' "$name")" \
    --dsos "$name" --sort sym --stdio -g none 2>/dev/null |
    grep -E '^ *[0-9.]+%' | head -n 12
