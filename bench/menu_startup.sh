#!/bin/sh
# Start-up time and CPU share of the main menu under Xvfb with llvmpipe.
# Prints first_frame_s, cycle_cpu_pct (one whole 30 s peek cycle after the
# first frame), quiet_cpu_pct (21 s to 29 s of that cycle, between peeks;
# the play-time countdown still asks once a second for its corner, which
# shows nothing without a limit) and peak_rss_mb, each the median of RUNS
# runs (5 by default).
# Usage: bench/menu_startup.sh [path to bin/bloopland]
here=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$here/build/bin/bloopland}
runs=${RUNS:-5}
[ -x "$game" ] || { echo "no game at $game"; exit 1; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
work=$(mktemp -d)
display=:$((50 + $$ % 50))
# -noreset: otherwise the server resets when SDL's probing connection closes.
Xvfb $display -screen 0 1440x900x24 -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display ALSOFT_DRIVERS=null BLOOPLAND_ALERTS=stderr
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
median() { sort -n | awk '{a[NR]=$1} END {m=int((NR+1)/2); print a[m]}'; }
# Sleeps until the wall clock in ns reaches $1.
sleep_until() {
  now=$(date +%s%N)
  [ "$1" -gt "$now" ] && sleep "$(echo "($1 - $now) / 1000000000" | bc -l)"
}

i=0
while [ $i -lt "$runs" ]; do
  i=$((i + 1))
  export XDG_DATA_HOME="$work/run$i"
  mkdir -p "$XDG_DATA_HOME/bloopland"
  printf 'BWS1\0\0\0\0' > "$XDG_DATA_HOME/bloopland/FullScreen.dat"
  trace="$work/trace$i.txt"
  start=$(date +%s%N)
  BLOOPLAND_TRACE_FD=3 "$game" 3>"$trace" 2>/dev/null &
  pid=$!
  n=0
  while ! grep -q " present 2$" "$trace" && [ $n -lt 200 ]; do sleep 0.05; n=$((n + 1)); done
  first=$(awk '$2 == "present" && $3 == 2 {print $1; exit}' "$trace")
  [ -n "$first" ] || { echo "no first frame"; kill $pid; exit 1; }
  echo "$first $start" | awk '{printf "%.4f\n", ($1 - $2) / 1e9}' >> "$work/first"
  # The peek cycle starts when the menu is entered, right before its first frame.
  sleep_until $((first + 0))
  c0=$(cpu_ticks $pid)
  sleep_until $((first + 21000000000))
  q0=$(cpu_ticks $pid)
  sleep_until $((first + 29000000000))
  q1=$(cpu_ticks $pid)
  sleep_until $((first + 30000000000))
  c1=$(cpu_ticks $pid)
  rss=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  echo "$c0 $c1 $hz" | awk '{printf "%.2f\n", 100 * ($2 - $1) / $3 / 30}' >> "$work/cycle"
  echo "$q0 $q1 $hz" | awk '{printf "%.2f\n", 100 * ($2 - $1) / $3 / 8}' >> "$work/quiet"
  echo "$rss" | awk '{printf "%.1f\n", $1 / 1024}' >> "$work/rss"
  win=$(xdotool search --name '^Bloopland$' | head -1)
  xdotool key --window "$win" ctrl+q
  wait $pid
done
echo "first_frame_s=$(median < "$work/first") cycle_cpu_pct=$(median < "$work/cycle")" \
  "quiet_cpu_pct=$(median < "$work/quiet") peak_rss_mb=$(median < "$work/rss")"
