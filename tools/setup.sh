#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install the Debian packages that are
# missing, then configure and build. BUILD_DIR and extra cmake arguments come
# from the caller.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

"$root/tools/install_packages.sh" "$root/tools/debian-packages.txt"

cmake -S "$root" -B "$build_dir" "$@"
# BLOOPLAND_BUILD_TARGET narrows the build to one target, such as the
# bloop_tests_<area> target of a single test area.
if [ -n "${BLOOPLAND_BUILD_TARGET:-}" ]; then
  cmake --build "$build_dir" -j"$(nproc)" --target "$BLOOPLAND_BUILD_TARGET"
else
  cmake --build "$build_dir" -j"$(nproc)"
fi
