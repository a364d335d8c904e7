#!/usr/bin/env bash
# Shared set-up of run.sh and test.sh: install the Debian packages that are
# missing, then configure and build. BUILD_DIR and extra cmake arguments come
# from the caller.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}

mapfile -t wanted < <(grep -v '^#' "$root/tools/debian-packages.txt" | tr ' ' '\n' | sed '/^$/d')
missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$pkg")
done

if [ ${#missing[@]} -gt 0 ]; then
  install=(apt-get install -y --no-install-recommends "${missing[@]}")
  if [ "$(id -u)" -eq 0 ]; then
    sudo=()
  elif command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "Missing packages. As root, run:" >&2
    echo "  apt-get update && DEBIAN_FRONTEND=noninteractive ${install[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
fi

cmake -S "$root" -B "$build_dir" "$@"
# BLOOPLAND_BUILD_TARGET narrows the build to one target, such as the
# bloop_tests_<area> target of a single test area.
if [ -n "${BLOOPLAND_BUILD_TARGET:-}" ]; then
  cmake --build "$build_dir" -j"$(nproc)" --target "$BLOOPLAND_BUILD_TARGET"
else
  cmake --build "$build_dir" -j"$(nproc)"
fi
