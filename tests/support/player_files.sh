# shellcheck shell=sh
# Writers of the player's files for the scripts, byte by byte, so that a
# script can hand the real program what no run of it would write (a name of
# megabytes) or what it would take many clicks to make (a chosen puzzle set).
# Each writes to standard output unless it names a file.
#
#   u32 N              N as four little-endian bytes
#   str TEXT           a string of the files: its length (u32), its bytes
#   letters N          a string of N letters "n"
#   clearable_set FILE COUNT [LENGTH]
#                      a puzzle set of COUNT puzzles of 5 rows by 6 columns
#                      whose top row is one colour, so that a shot straight
#                      up clears each; named "Line 1", "Line 2", ..., but the
#                      first with LENGTH letters when LENGTH is given
#   settings_file FILE SET NAME
#                      a "PrefSaver.dat" of the built-in values, except that
#                      no magic piece comes (it would not join a row), that
#                      plays SET in Puzzle mode and offers NAME as the
#                      high-score name

u32() {
  for _shift in 0 8 16 24; do
    printf "\\$(printf '%03o' $((($1 >> _shift) & 255)))"
  done
}

str() {
  u32 ${#1}
  printf '%s' "$1"
}

letters() {
  u32 "$1"
  head -c "$1" /dev/zero | tr '\0' n
}

clearable_set() {
  {
    printf 'BPZ0'
    u32 "$2"
    _offset=$((8 + 4 * $2))
    _i=0
    while [ "$_i" -lt "$2" ]; do
      u32 "$_offset"
      _number=$((_i + 1))
      _length=$((5 + ${#_number}))
      [ "$_i" -eq 0 ] && [ -n "${3:-}" ] && _length=$3
      _offset=$((_offset + 4 + _length + 16 + 30))
      _i=$((_i + 1))
    done
    _i=0
    while [ "$_i" -lt "$2" ]; do
      if [ "$_i" -eq 0 ] && [ -n "${3:-}" ]; then
        letters "$3"
      else
        str "Line $((_i + 1))"
      fi
      u32 5
      u32 6
      u32 8
      u32 20
      printf '\001\001\001\001\001\001'
      head -c 24 /dev/zero
      _i=$((_i + 1))
    done
  } > "$1"
}

settings_file() {
  {
    printf 'PRF23'
    for _value in 0 0 1 0 1 0 0 1 1 0 1 1 25 50 0; do
      u32 "$_value"
    done
    head -c 8 /dev/zero
    str "$3"
    u32 0
    # The piece sets (the first entry is there whatever the count), the
    # music, no backgrounds, one puzzle set.
    u32 0
    str ""
    u32 0
    u32 0
    u32 0
    u32 1
    str "$2"
    u32 0
    u32 1
  } > "$1"
}
