#!/bin/bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each of them for
# RUNS inputs, all at once. Every run starts from the seed corpus and the
# stored findings alone, with fixed seeds, so two runs of the same tree try
# the same inputs. A crash, sanitizer finding, leak, timeout or oversized
# allocation fails the target; its input lands in build-fuzz/findings/<target>/
# and belongs, once understood, in tests/fuzz/regressions/<target>/.
#
# The settings file costs some ten times more per input than the other files
# (every load rebuilds the built-in lists), so its RUNS inputs are shared out
# among several processes with seeds 1, 2, ...; the others run as one process
# with seed 1.
# Usage: tests/fuzz/run.sh RUNS
set -u
runs=${1:?usage: tests/fuzz/run.sh RUNS}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build-fuzz
targets="prefsaver highscores profiles progress windowstate fullscreen menu bpz http_reply imagehead"
shards_of() { [ "$1" = prefsaver ] && echo 6 || echo 1; }

mkdir -p "$build"
cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1 ||
    { cat "$build/configure.log"; echo "0 passed, $(wc -w <<<"$targets") failed"; exit 1; }
cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1 ||
    { tail -40 "$build/build.log"; echo "0 passed, $(wc -w <<<"$targets") failed"; exit 1; }

rm -rf "$build/work" "$build/findings" "$build/logs"
mkdir -p "$build/logs"
start=$(date +%s)
declare -A pids
for t in $targets; do
    shards=$(shards_of "$t")
    mkdir -p "$build/findings/$t"
    for ((k = 1; k <= shards; k++)); do
        mkdir -p "$build/work/$t/$k"
        corpora=("$build/work/$t/$k" "$build/seeds/$t")
        if [ -d "$root/tests/fuzz/regressions/$t" ]; then
            corpora+=("$root/tests/fuzz/regressions/$t")
        fi
        "$build/bin/fuzz_$t" -runs=$(((runs + shards - 1) / shards)) -seed="$k" \
            -max_len=65536 -timeout=5 -rss_limit_mb=512 -malloc_limit_mb=16 \
            -print_final_stats=1 -artifact_prefix="$build/findings/$t/" "${corpora[@]}" \
            >"$build/logs/$t.$k.log" 2>&1 &
        pids[$t.$k]=$!
    done
done

passed=0
failed=0
for t in $targets; do
    ok=1
    for ((k = 1; k <= $(shards_of "$t"); k++)); do
        if ! wait "${pids[$t.$k]}"; then
            ok=0
            echo "$t: FAILED, log $build/logs/$t.$k.log, input in $build/findings/$t/"
            grep -m5 -E "ERROR|SUMMARY|runtime error|differs|does not read|refuses" "$build/logs/$t.$k.log"
        fi
    done
    if [ "$ok" = 1 ]; then
        passed=$((passed + 1))
        echo "$t: ok, $(find "$build/work/$t" -type f | wc -l) new corpus files"
    else
        failed=$((failed + 1))
    fi
done
echo "fuzzing took $(($(date +%s) - start)) s"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
