#!/bin/sh
# Every C++ file of the tree is formatted as the root's .clang-format says;
# build folders are left out. Usage: check_format.sh [source root]
root=${1:-$(dirname "$0")/../..}
cd "$root" || exit 1
command -v clang-format >/dev/null 2>&1 || { echo "no clang-format"; exit 77; }
find . \( -path './build*' -o -path ./.git \) -prune -o \
       \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --style=file --dry-run -Werror
