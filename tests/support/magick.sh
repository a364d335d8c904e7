# shellcheck shell=sh
# The ImageMagick tools the scripts use, on ImageMagick 6 and 7 alike. 7
# makes every tool a word of "magick" and keeps the old names only as
# stand-ins that differ from it ("convert ... -fx" prints a stray "list"
# line before its answer), so where "magick" exists these go through it.
#
#   im_convert ARGS     convert (magick itself on 7)
#   im_compare ARGS     compare
#   im_identify ARGS    identify
#   im_import ARGS      import: the picture of an X window
#   im_have TOOL...     whether every TOOL (convert, compare, identify,
#                       import) can be run

im_convert() {
  if command -v magick >/dev/null 2>&1; then magick "$@"; else convert "$@"; fi
}

im_compare() {
  if command -v magick >/dev/null 2>&1; then magick compare "$@"; else compare "$@"; fi
}

im_identify() {
  if command -v magick >/dev/null 2>&1; then magick identify "$@"; else identify "$@"; fi
}

im_import() {
  if command -v magick >/dev/null 2>&1; then magick import "$@"; else import "$@"; fi
}

im_have() {
  command -v magick >/dev/null 2>&1 && return 0
  for _im_tool in "$@"; do
    command -v "$_im_tool" >/dev/null 2>&1 || return 1
  done
}
