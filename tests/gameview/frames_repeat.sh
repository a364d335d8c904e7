#!/bin/bash
# The stepped clock makes a run repeatable: the same script twice gives a
# byte-identical frame at a fixed time. The frames go to the test output
# folder. Skips (77) without a display.
set -u
harness="$1"
[ -n "${DISPLAY:-}" ] || exit 77
dir="${BLOOP_TEST_OUTPUT:-/tmp}/gamescreen"
mkdir -p "$dir"
for run in 1 2; do
    "$harness" --seed 12345 --difficulty 0 --shot "$dir/ready_run$run.png" --shot-at 600 \
        --quit-at 800 > /dev/null 2>&1 || { echo "run $run failed"; exit 1; }
done
echo "$dir/ready_run1.png"
echo "$dir/ready_run2.png"
cmp "$dir/ready_run1.png" "$dir/ready_run2.png"
