#!/bin/sh
# Peak resident memory of the real program given names of two million bytes
# in "HighScores.dat", "Profiles.dat" and the chosen puzzle set (A), against
# the same files with short names (B): started under Xvfb, to the menu, then
# into Puzzle mode until its first puzzle is in play. Each round runs A then
# B; the ratio is taken round by round. Prints each round, then min / median
# / max of A, B (MiB of VmHWM) and A / B. The goal: A / B at most 1.5.
# Usage: bench/long_names.sh [path to bin/bloopland] (ROUNDS=5)
here=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$here/build/bin/bloopland}
rounds=${ROUNDS:-5}
[ -x "$game" ] || { echo "no game at $game"; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
work=$(mktemp -d)
display=:$((50 + $$ % 50))
# -noreset: otherwise the server resets when SDL's probing connection closes.
Xvfb $display -screen 0 1440x900x24 -noreset >/dev/null 2>&1 &
xvfb=$!
pid=""
trap 'kill $pid $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display ALSOFT_DRIVERS=null BLOOPLAND_ALERTS=stderr

. "$here/tests/support/player_files.sh"
# The name of the files: two million letters, or a short name.
length() {
  if [ "$1" = long ]; then echo 2000000; else echo 14; fi
}

# A per-user folder for kind (long or short): the records, a set of two
# puzzles whose first carries the name, the settings that choose it, and the
# menu's choice of Puzzle mode.
folder() {
  d=$work/$1/bloopland
  mkdir -p "$d"
  printf 'BWS1\0\0\0\0' > "$d/FullScreen.dat"
  printf 'BMS0\0\0\0\0\2\0\0\0\2\0\0\0' > "$d/Menu.dat"
  {
    printf 'BHS0'
    u32 1
    u32 0
    u32 2
    u32 2
    u32 2
    str Ann
    u32 900
    printf '\0\0'
    letters "$(length "$1")"
    u32 800
    printf '\0\0'
  } > "$d/HighScores.dat"
  {
    printf 'BPR0'
    u32 2
    str Ann
    u32 3
    u32 4
    u32 1
    u32 0
    letters "$(length "$1")"
    u32 5
    u32 2
    u32 0
    u32 0
    u32 0
  } > "$d/Profiles.dat"
  clearable_set "$d/set.bpz" 2 "$(length "$1")"
  settings_file "$d/PrefSaver.dat" "$d/set.bpz" ""
}

# Waits until the trace holds a line ending in $2 (at most 60 s).
until_traced() {
  n=0
  while ! grep -q " $2\$" "$1" && [ $n -lt 1200 ]; do sleep 0.05; n=$((n + 1)); done
  grep -q " $2\$" "$1" || { echo "no '$2' in the trace"; exit 1; }
}

# One session of kind $1; prints its peak in KiB.
session() {
  export XDG_DATA_HOME=$work/$1
  trace=$work/$1.trace
  : > "$trace"
  BLOOPLAND_TRACE_FD=3 "$game" 3>"$trace" 2>/dev/null &
  pid=$!
  until_traced "$trace" "present 2"
  win=$(xdotool search --name '^Bloopland$' | head -1)
  xdotool mousemove --window "$win" 400 270 click 1
  until_traced "$trace" "play 4"
  awk '/VmHWM/ {print $2}' "/proc/$pid/status"
  xdotool key --window "$win" ctrl+q 2>/dev/null
  wait $pid
  pid=""
  rm -rf "$work/$1"
  folder "$1"
}

sleep 1
folder long
folder short
echo "round long_mib short_mib long/short"
i=0
while [ $i -lt "$rounds" ]; do
  i=$((i + 1))
  a=$(session long)
  b=$(session short)
  echo "$i $a $b" | awk '{printf "%d %.1f %.1f %.3f\n", $1, $2 / 1024, $3 / 1024, $2 / $3}' |
    tee -a "$work/rounds"
done
spread() {
  sort -n | awk '{a[NR] = $1} END {printf "%s / %s / %s", a[1], a[int((NR + 1) / 2)], a[NR]}'
}
echo "long_mib (min / median / max): $(awk '{print $2}' "$work/rounds" | spread)"
echo "short_mib (min / median / max): $(awk '{print $3}' "$work/rounds" | spread)"
echo "long/short (min / median / max): $(awk '{print $4}' "$work/rounds" | spread)"
