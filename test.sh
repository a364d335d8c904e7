#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs the whole
# test suite (under a virtual X server when no display is set). Arguments go
# to ctest. BLOOPLAND_SANITIZE=address,undefined or =thread builds into
# build-<sanitizer>/.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
build_dir=$root/build
args=(-DBLOOPLAND_WERROR=ON)
if [ -n "${BLOOPLAND_SANITIZE:-}" ]; then
  build_dir=$root/build-${BLOOPLAND_SANITIZE//,/-}
  args+=("-DBLOOPLAND_SANITIZE=$BLOOPLAND_SANITIZE" -DCMAKE_BUILD_TYPE=Debug)
else
  args+=(-DBLOOPLAND_SANITIZE=)
fi
BUILD_DIR=$build_dir "$root/tools/setup.sh" "${args[@]}"

ctest_cmd=(ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" "$@")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp -noreset" "${ctest_cmd[@]}"
fi
exec "${ctest_cmd[@]}"
