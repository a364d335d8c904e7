#!/bin/sh
# What aiming costs in the real program, as a new player gets it: first run
# (full screen, the 800 x 600 space scaled to the screen), Child, a game
# after its fade-in. Per screen size, in a virtual X server of that size with
# Mesa, each round launches the game afresh and measures four phases of
# PHASE_SECONDS (10) each, in this order:
#   menu       the main menu, its characters peeking, the pointer resting
#              on no control;
#   aiming     the game, the pointer moved 3 pixels every 1/60 s through the
#              X server (xdotool), 60 moves one way and 60 back, as a mouse
#              would;
#   untouched  nobody touches it;
#   paused     after P.
# Per phase: the game's CPU and the X server's CPU (percent of one core),
# their sum, presents a second (the trace's "frame" lines), pointer moves
# handled a second (its "pointer" lines: a loaded machine that delivers
# fewer moves makes aiming look cheaper) and the peak of the game's RssAnon
# (looked at every 0.1 s). Then aiming / untouched of
# the same round, both as the sum and as the game's part alone. Every
# figure is printed per round and as min / median / max over RUNS (5)
# rounds.
#
# Per round besides: start-up (the launch to the menu's first picture
# shown), the frames a player waits for whole (level start: the game screen
# entered to its first picture; pause: the pause to the frame that shows it;
# window change: "Reset to Small Size" over the paused game to the first
# frame after the new mode) and the game's peak VmHWM at the end.
#
# With a second program, each round runs both, one after the other (the
# order swapped every round), and also prints A / B for every figure, pair
# by pair: two builds compared in one run, on the same load. A_ENV and B_ENV
# add variables to one program's environment only, and B is A's program
# when B_ENV is given alone: one build on two ways of showing frames. The
# report names each program's renderer and way (the trace's "renderer" and
# "frames" lines):
#
#   B_ENV=BLOOPLAND_RENDERER=gl bench/aim_cpu.sh
#       the renderer the program chooses (A) beside the OpenGL one (B);
#   B_ENV=BLOOPLAND_COPY_SUB_BUFFER=0 BLOOPLAND_RENDERER=gl bench/aim_cpu.sh
#       region frames (A) beside the driver's own framebuffer shown whole (B);
#   LD_LIBRARY_PATH=<sdl12-compat> B_ENV=SDL12COMPAT_OPENGL_SCALING=1 bench/aim_cpu.sh
#       the same beside sdl12-compat's scaling framebuffer.
#
#   bench/aim_cpu.sh [bin/bloopland [OTHER/bin/bloopland]]
#   environment: SIZES ("800x600 1024x768 1440x900 1920x1080"), RUNS (5),
#                PHASE_SECONDS (10), AUDIO (ALSOFT_DRIVERS, "null": sound on),
#                A_ENV, B_ENV (NAME=VALUE ..., for that program only),
#                PERF_OUT (a path: each phase is also recorded by perf, into
#                PATH.aiming and so on; the figures then carry its cost)
here=$(cd "$(dirname "$0")/.." && pwd)
game_a=${1:-$here/build/bin/bloopland}
game_b=${2:-}
[ -z "$game_b" ] && [ -n "${B_ENV:-}" ] && game_b=$game_a
sizes=${SIZES:-800x600 1024x768 1440x900 1920x1080}
runs=${RUNS:-5}
seconds=${PHASE_SECONDS:-10}
for g in "$game_a" $game_b; do
  [ -x "$g" ] || { echo "no game at $g"; exit 1; }
done
for tool in Xvfb xdotool awk; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done
. "$here/tests/support/overlay.sh"
display_setup --own-server - xdotool
export ALSOFT_DRIVERS="${AUDIO:-null}"
# Every bound only ends a failing run.
OVERLAY_TIMEOUT=60
xvfb=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null;
      rm -rf "$T"' EXIT

# CPU time (ns) of process $1's threads so far. Their scheduler's own count:
# the clock ticks of /proc/PID/stat are 10 ms, a tenth of a percent over a
# phase, as much as a quiet phase costs.
cpu_ns() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
now() { date +%s%N; }

# The moves of one sweep: 60 to the right, 60 back, one every 1/60 s.
sweep=""
i=0
while [ $i -lt 60 ]; do
  sweep="$sweep mousemove_relative -- 3 0 sleep 0.0166"
  i=$((i + 1))
done
i=0
while [ $i -lt 60 ]; do
  sweep="$sweep mousemove_relative -- -3 0 sleep 0.0166"
  i=$((i + 1))
done

# Samples the game's RssAnon (kB) every 0.1 s into $1 until $2 exists.
sample_anon() {
  while [ ! -e "$2" ]; do
    awk '/^RssAnon:/ {print $2}' "/proc/$pid/status" >> "$1" 2>/dev/null
    sleep 0.1
  done
}

# Runs the phase named $1 (its work started by the caller, ended at the
# deadline) and appends "phase game_pct x_pct sum_pct presents_s anon_mb"
# to $results. $2: the command that does the phase's work in the
# background until $stop exists, or "".
phase() {
  stop="$T/stop.$1"
  anon="$T/anon.$1"
  rm -f "$stop" "$anon"
  sample_anon "$anon" "$stop" &
  sampler=$!
  worker=""
  t0=$(now)
  g0=$(cpu_ns "$pid")
  x0=$(cpu_ns "$xvfb")
  if [ -n "$2" ]; then
    $2 &
    worker=$!
  fi
  if [ -n "${PERF_OUT:-}" ]; then
    perf record -q -g -p "$pid" -o "$PERF_OUT.$1" -- sleep "$seconds" >/dev/null 2>&1
  else
    sleep "$seconds"
  fi
  g1=$(cpu_ns "$pid")
  x1=$(cpu_ns "$xvfb")
  t1=$(now)
  : > "$stop"
  if [ -n "$worker" ]; then
    kill "$(cat "$T/mover")" 2>/dev/null
    wait "$worker" 2>/dev/null
  fi
  wait "$sampler"
  frames=$(awk -v a="$t0" -v b="$t1" '$2 == "frame" && $1 >= a && $1 < b' "$TRACE" | wc -l)
  moves=$(awk -v a="$t0" -v b="$t1" '$2 == "pointer" && $1 >= a && $1 < b' "$TRACE" | wc -l)
  peak=$(sort -n "$anon" | tail -1)
  echo "$1 $g0 $g1 $x0 $x1 $t0 $t1 $frames ${peak:-0} $moves" | awk '{
    wall = ($7 - $6) / 1e9
    g = 100 * ($3 - $2) / 1e9 / wall; x = 100 * ($5 - $4) / 1e9 / wall
    printf "%s %.2f %.2f %.2f %.1f %.1f %.1f\n", $1, g, x, g + x, $8 / wall, $9 / 1024,
      $10 / wall }' >> "$results"
}

# Sweeps until $stop exists; the running xdotool's pid in $T/mover.
aim() {
  while [ ! -e "$stop" ]; do
    # shellcheck disable=SC2086
    xdotool $sweep 2>/dev/null &
    echo $! > "$T/mover"
    wait
  done
}

# Runs launch_game with the NAME=VALUE words of $2 in the game's environment.
launch_with() {
  for _assignment in $2; do
    export "${_assignment?}"
  done
  launch_game "$1"
  for _assignment in $2; do
    unset "${_assignment%%=*}"
  done
}

# The time stamp (ns) of the first trace line after line $1 matching $2.
stamp_after() {
  awk -v from="$1" -v re="$2" 'NR > from { s = $0; sub(/^[^ ]+ /, "", s)
    if (s ~ re) { print $1; exit } }' "$TRACE"
}

# Milliseconds from the first line after $1 matching $2 to the next one
# matching $3 after it.
span_ms() {
  awk -v from="$1" -v a="$2" -v b="$3" 'NR > from { s = $0; sub(/^[^ ]+ /, "", s)
    if (t == "" && s ~ a) { t = $1; next }
    if (t != "" && s ~ b) { printf "%.1f\n", ($1 - t) / 1e6; exit } }' "$TRACE"
}

# Whether the span of span_ms is in the trace yet. The game's animations
# trace frames of their own, so the first frame after a key need not be
# the one that shows what it did.
spans() {
  [ -n "$(span_ms "$@")" ]
}

# One round of program $1 at the current size, with the variables of $3;
# results to $results, its renderer and the way its frames reach the window
# to $T/way.$2.
round() {
  fresh_data "$2" full
  launched=$(now)
  launch_with "$1" "$3"
  startup=$(stamp_after 0 '^present 2$' | awk -v t="$launched" '{printf "%.3f\n", ($1 - t) / 1e9}')
  awk '$2 == "renderer" {r = $3 ", "} $2 == "frames" {$1 = ""; $2 = ""; sub(/^ +/, "");
    print r $0; exit}' "$TRACE" > "$T/way.${2%%[0-9]*}"
  settle 50 580 || fail "the move to 50 580 never came back"
  phase menu ""
  mode=$(awk '$2 == "mode" {w = $3; h = $4} END {print w, h}' "$TRACE")
  pick Mode Child || fail "no Child in the Mode menu"
  wait_trace "$OVERLAY_PICKED" '^frame$'
  # The start button's centre, at (400, 270) of the 800 x 600 space.
  # shellcheck disable=SC2086
  at=$(echo $mode | awk '{
    w = $1; h = $2; vh = h; vw = h * 800 / 600
    if (vw > w) { vh = w * 600 / 800; vw = w }
    s = 800 / vw; ox = int(w / 2) - vw / 2; oy = int(h / 2) - vh / 2
    printf "%d %d\n", 400 / s + ox, 270 / s + oy }')
  from=$(overlay_mark)
  # shellcheck disable=SC2086
  click $at
  wait_trace "$from" '^play 4$'
  level=$(span_ms "$from" '^enter 4$' '^present 4$')
  phase aiming aim
  # The last move's frame is shown before the quiet starts.
  sleep 1
  phase untouched ""
  from=$(overlay_mark)
  xdotool key --window "$W" p
  overlay_poll spans "$from" '^paused' '^frame$' || fail "no frame after the pause"
  pause=$(span_ms "$from" '^paused' '^frame$')
  sleep 1
  phase paused ""
  pick Window "Reset to Small Size" || fail "no Window menu over the paused game"
  overlay_poll spans "$OVERLAY_PICKED" '^mode 800 600$' '^frame$' ||
    fail "no frame after the small window's mode"
  resize=$(span_ms "$OVERLAY_PICKED" '^mode 800 600$' '^frame$')
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  echo "times ${startup:-0} ${level:-0} ${pause:-0} ${resize:-0} ${hwm:-0}" |
    awk '{printf "%s %s %s %s %s %.1f\n", $1, $2, $3, $4, $5, $6 / 1024}' >> "$results"
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
  pid=""
}

# Prints min / median / max of the numbers on stdin.
stats() {
  sort -n | awk '{a[NR] = $1} END {
    if (NR == 0) { print "-"; exit }
    printf "%s / %s / %s", a[1], a[int((NR + 1) / 2)], a[NR] }'
}

# A / B of field $2 of the lines named $1 (peak: the round's largest
# RssAnon over its phases), pair by pair, as min / median / max.
pair_ratio() {
  for f in "$T/a.txt" "$T/b.txt"; do
    if [ "$1" = peak ]; then
      awk '$2 != "times" && $7 > m[$1] {m[$1] = $7} END {for (r in m) print r, "peak", m[r]}' "$f"
    else
      cat "$f"
    fi > "$f.$1"
  done
  awk -v n="$1" -v k="$2" 'FNR == NR && $2 == n {a[$1] = $k; next}
    $2 == n && $k > 0 {printf "%.2f\n", a[$1] / $k}' "$T/a.txt.$1" "$T/b.txt.$1" | stats
}

# Prints the table of one program's rounds from file $1.
report() {
  for p in menu aiming untouched paused; do
    printf "  %-9s game %s %%, X %s %%, sum %s %%, %s presents/s, %s moves handled/s, peak RssAnon %s MB\n" "$p" \
      "$(awk -v p=$p '$2 == p {print $3}' "$1" | stats)" \
      "$(awk -v p=$p '$2 == p {print $4}' "$1" | stats)" \
      "$(awk -v p=$p '$2 == p {print $5}' "$1" | stats)" \
      "$(awk -v p=$p '$2 == p {print $6}' "$1" | stats)" \
      "$(awk -v p=$p '$2 == p {print $8}' "$1" | stats)" \
      "$(awk -v p=$p '$2 == p {print $7}' "$1" | stats)"
  done
  printf "  start-up %s s; whole frames: level start %s ms, pause %s ms, window change %s ms; peak VmHWM %s MB\n" \
    "$(awk '$2 == "times" {print $3}' "$1" | stats)" \
    "$(awk '$2 == "times" {print $4}' "$1" | stats)" \
    "$(awk '$2 == "times" {print $5}' "$1" | stats)" \
    "$(awk '$2 == "times" {print $6}' "$1" | stats)" \
    "$(awk '$2 == "times" {print $7}' "$1" | stats)"
  # Aiming over untouched, the same round.
  printf "  aiming / untouched, same round: sum %s, game %s\n" \
    "$(awk '$2 == "aiming" {a[$1] = $5; g[$1] = $3} $2 == "untouched" {print a[$1] / $5}' "$1" |
       awk '{printf "%.2f\n", $1}' | stats)" \
    "$(awk '$2 == "aiming" {a[$1] = $5; g[$1] = $3} $2 == "untouched" {print g[$1] / $3}' "$1" |
       awk '{printf "%.2f\n", $1}' | stats)"
}

for size in $sizes; do
  rm -f "$T/display"
  Xvfb -displayfd 5 -screen 0 "${size}x24" -nolisten tcp -noreset 5>"$T/display" \
    >/dev/null 2>&1 &
  xvfb=$!
  n=0
  while [ ! -s "$T/display" ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n + 1)); done
  export DISPLAY=":$(cat "$T/display")"
  : > "$T/a.txt"
  : > "$T/b.txt"
  r=1
  while [ "$r" -le "$runs" ]; do
    order="a b"
    [ $((r % 2)) -eq 0 ] && order="b a"
    for which in $order; do
      if [ "$which" = a ]; then g=$game_a; e=${A_ENV:-}; else g=$game_b; e=${B_ENV:-}; fi
      [ -n "$g" ] || continue
      results="$T/round.txt"
      : > "$results"
      round "$g" "$which$r" "$e"
      awk -v r="$r" '{print r, $0}' "$results" >> "$T/$which.txt"
      sed "s/^/  round $r $which: /" "$results"
    done
    r=$((r + 1))
  done
  echo "$size, $runs rounds of ${seconds} s a phase, ALSOFT_DRIVERS=$ALSOFT_DRIVERS:"
  echo " A: $game_a ${A_ENV:+$A_ENV }(frames $(cat "$T/way.a"))"
  report "$T/a.txt"
  if [ -n "$game_b" ]; then
    echo " B: $game_b ${B_ENV:+$B_ENV }(frames $(cat "$T/way.b"))"
    report "$T/b.txt"
    echo " A / B, pair by pair (same round):"
    for p in menu aiming untouched paused; do
      printf "  %-9s game %s, X %s, sum %s, presents %s, peak RssAnon %s\n" "$p" \
        "$(awk -v p=$p 'FNR == NR && $2 == p {a[$1] = $3; next} $2 == p && $3 > 0 {printf "%.2f\n", a[$1] / $3}' "$T/a.txt" "$T/b.txt" | stats)" \
        "$(awk -v p=$p 'FNR == NR && $2 == p {a[$1] = $4; next} $2 == p && $4 > 0 {printf "%.2f\n", a[$1] / $4}' "$T/a.txt" "$T/b.txt" | stats)" \
        "$(awk -v p=$p 'FNR == NR && $2 == p {a[$1] = $5; next} $2 == p && $5 > 0 {printf "%.2f\n", a[$1] / $5}' "$T/a.txt" "$T/b.txt" | stats)" \
        "$(awk -v p=$p 'FNR == NR && $2 == p {a[$1] = $6; next} $2 == p && $6 > 0 {printf "%.2f\n", a[$1] / $6}' "$T/a.txt" "$T/b.txt" | stats)" \
        "$(awk -v p=$p 'FNR == NR && $2 == p {a[$1] = $7; next} $2 == p && $7 > 0 {printf "%.2f\n", a[$1] / $7}' "$T/a.txt" "$T/b.txt" | stats)"
    done
    printf "  start-up %s; level start %s, pause %s, window change %s; peak VmHWM %s, peak RssAnon of the round %s\n" \
      "$(pair_ratio times 3)" "$(pair_ratio times 4)" "$(pair_ratio times 5)" \
      "$(pair_ratio times 6)" "$(pair_ratio times 7)" "$(pair_ratio peak 3)"
  fi
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null
  xvfb=""
done
