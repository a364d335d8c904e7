#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs the whole
# test suite. Arguments go to ctest. BLOOPLAND_SANITIZE=address,undefined or
# =thread builds into build-<sanitizer>/. The window tests run in a virtual X
# server of their own, 1440 x 900, whatever DISPLAY says: on a desktop the
# tests' windows and pointer would meet the person's own, and a smaller screen
# would not hold every window. BLOOPLAND_TEST_DISPLAY=host runs them on
# DISPLAY instead (cases whose window cannot fit that screen skip).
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
case "${BLOOPLAND_TEST_DISPLAY:-}" in
  host)
    if [ -z "${DISPLAY:-}" ]; then
      echo "BLOOPLAND_TEST_DISPLAY=host, but no DISPLAY is set" >&2
      exit 1
    fi
    exec "${ctest_cmd[@]}"
    ;;
  "") ;;
  *)
    echo "BLOOPLAND_TEST_DISPLAY is '$BLOOPLAND_TEST_DISPLAY'; it takes host or nothing" >&2
    exit 1
    ;;
esac
# xvfb-run points DISPLAY and XAUTHORITY at its own server; a Wayland session
# is left out too, so that SDL2 under the compatibility library finds only it.
exec env -u WAYLAND_DISPLAY \
  xvfb-run -a -s "-screen 0 1440x900x24 -nolisten tcp -noreset" "${ctest_cmd[@]}"
