#!/bin/sh
# Every C++ file of the tree is formatted as the root's .clang-format says;
# build folders are left out. CLANG_FORMAT names the program (clang-format
# unless set, as clang-format-19). Usage: check_format.sh [source root]
root=${1:-$(dirname "$0")/../..}
cd "$root" || exit 1
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null 2>&1 || { echo "no $format"; exit 77; }
find . \( -path './build*' -o -path ./.git \) -prune -o \
       \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 "$format" --style=file --dry-run -Werror
