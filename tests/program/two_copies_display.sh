#!/bin/sh
# Two copies of the real game on one player's folder: the second does not
# start, tells the player why and touches nothing; nothing the first earned
# is lost, however the two end.
#   - the first at its menu, a second started: it ends with status 1 and says
#     "Bloopland Is Already Running", the folder not changed by a byte or an
#     entry; the first plays on and its game is in the files after Ctrl+Q;
#   - two started at the same moment on a fresh folder: exactly one runs;
#   - a folder at the lock's name: the game runs all the same and says so;
#   - ROUNDS times on one folder: the first plays a game (Abort Game writes
#     it), a second is started, and both get SIGTERM at once: in a third of
#     the rounds once the second shows its alert box, in a third at once, in
#     a third once the second has taken over its quit signals (just before
#     its lock). Neither says a file could not be saved, no temporary is
#     left, and the profile's count of games is the number of rounds: no
#     round's game was lost.
# Every wait is on a program's trace, its window or its exit.
# Usage: two_copies_display.sh <bin/bloopland> <bin/recdump> [ROUNDS]
# (from the source folder, no display needed: the reviewer's 40 rounds are
#  sh tests/program/two_copies_display.sh build/bin/bloopland build/bin/recdump 40)
game="$1"
recdump="$2"
rounds="${3:-3}"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/player_files.sh"
OVERLAY_TIMEOUT=60
# On an X server of its own: a key that another test left held on a shared
# one would answer the second copy's box as soon as it came up.
display_setup --own-server - Xvfb xdotool md5sum
second=""
server=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$second" ] && kill "$second" 2>/dev/null;
  [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$T"' EXIT
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4> "$T/display" 2> /dev/null &
server=$!
overlay_poll test -s "$T/display" || fail "no display from Xvfb"
DISPLAY=":$(head -1 "$T/display")"
export DISPLAY

# A folder that starts windowed on Puzzle (one player, Medium), with Rudy as
# the current profile, so that every game played counts in Profiles.dat.
fresh_player() {
  fresh_data "$1"
  { printf 'BMS0'; u32 0; u32 2; u32 2; } > "$D/Menu.dat"
  # One profile, no games yet, current.
  { printf 'BPR0'; u32 1; str Rudy; u32 3; u32 0; u32 0; u32 0; u32 0; } > "$D/Profiles.dat"
}

# Every entry of the folder, with its inode, size, time and bytes' digest.
folder_state() {
  ls -lain --time-style=+%s.%N "$D" | grep -v ' \.\.$'
  (cd "$D" && md5sum -- .lock * 2> /dev/null)
}

gone() { ! kill -0 "$1" 2> /dev/null; }

# Whether process $1 has a handler of its own for SIGTERM now, or has ended.
catches_term() {
  _caught=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2> /dev/null)
  [ -z "$_caught" ] && { gone "$1"; return; }
  [ $((0x$_caught & 16384)) -ne 0 ]
}

# The second copy, its trace and stderr in files of their own; "box" lets its
# alert come up as a window instead of on the terminal only.
launch_second() {
  : > "$T/trace2"
  : > "$T/err2"
  if [ "${1:-}" = box ]; then
    env -u BLOOPLAND_ALERTS BLOOPLAND_TRACE_FD=3 "$game" 3>> "$T/trace2" 2>> "$T/err2" &
  else
    BLOOPLAND_TRACE_FD=3 "$game" 3>> "$T/trace2" 2>> "$T/err2" &
  fi
  second=$!
}

# Waits for the second copy's end; sets status2.
second_ended() {
  overlay_poll gone "$second" ||
    fail "the second copy still runs ${OVERLAY_TIMEOUT} s after $1: $(cat "$T/err2")"
  status2=0
  wait "$second" || status2=$?
  second=""
}

played() {
  "$recdump" "$D/Profiles.dat" | sed -n 's/^ *"Rudy" .*played \([0-9]*\),.*/\1/p'
}

play_and_abort() {
  from=$(overlay_mark)
  click 400 270
  wait_trace "$from" '^play 4$'
  key_to "$W" Escape 2> /dev/null
  from=$(overlay_mark)
  pick Game "Abort Game" || fail "no Abort Game"
  wait_trace "$from" '^records saved 0$'
  wait_trace "$from" '^present 2$'
}

no_failed_saves() {
  grep -h "could not be saved" "$T/err" "$T/err2" && fail "$1: a save was reported failed"
  [ -z "$(ls -a "$D" | grep '\.tmp')" ] || fail "$1: temporaries left: $(ls -a "$D")"
}

# The first at its menu; a second copy is turned away and changes nothing.
fresh_player 1
launch_menu "$game"
folder_state > "$T/before"
launch_second
second_ended "it was started"
[ "$status2" -eq 1 ] || fail "the second copy ended with $status2: $(cat "$T/err2")"
grep -q " already running$" "$T/trace2" || fail "the second copy's trace: $(cat "$T/trace2")"
grep -q "^Bloopland Is Already Running: Bloopland is already running" "$T/err2" ||
  fail "the second copy said: $(cat "$T/err2")"
grep -q " present " "$T/trace2" && fail "the second copy showed a window"
folder_state > "$T/after"
diff "$T/before" "$T/after" > "$T/diff" || fail "the second copy changed the folder: $(cat "$T/diff")"
gone "$pid" && fail "the first copy ended with the second"
play_and_abort
key_to "$W" ctrl+q 2> /dev/null
game_ended "Ctrl+Q"
[ "$(played)" = 1 ] || fail "the first copy's game is not in Profiles.dat: $("$recdump" "$D/Profiles.dat")"
no_failed_saves "Ctrl+Q"
echo "a second copy: turned away, the first copy's game kept"

# Two at the same moment on a folder neither has seen: one runs, one is turned away.
fresh_player 2
launch_second
BLOOPLAND_TRACE_FD=3 "$game" 3>> "$TRACE" 2>> "$T/err" &
pid=$!
either_gone() { gone "$pid" || gone "$second"; }
overlay_poll either_gone || fail "both copies started together still run: both took the folder"
if gone "$pid"; then
  status1=0
  wait "$pid" || status1=$?
  [ "$status1" -eq 1 ] || fail "the copy that did not run ended with $status1: $(cat "$T/err")"
  pid=$second
  second=""
  lost="$TRACE"
  TRACE="$T/trace2"
else
  second_ended "both were started"
  [ "$status2" -eq 1 ] || fail "the copy that did not run ended with $status2: $(cat "$T/err2")"
  lost="$T/trace2"
fi
grep -q " already running$" "$lost" || fail "the copy that did not run: $(cat "$lost")"
wait_trace 0 '^present 2$'
kill -TERM "$pid"
game_ended "SIGTERM"
echo "two at once: one ran"

# A folder in the lock's place keeps nobody from playing: the game runs and says why it
# cannot tell a second copy.
fresh_player 4
mkdir "$D/.lock"
launch_menu "$game"
grep -q "cannot lock $D/.lock" "$T/err" || fail "nothing said of the lock: $(tail -3 "$T/err")"
key_to "$W" ctrl+q 2> /dev/null
game_ended "Ctrl+Q"
echo "no lock to be had: the game runs and says so"

# Both signalled together, round after round on one folder.
fresh_player 3
r=0
turned=0
unstarted=0
after=0
while [ "$r" -lt "$rounds" ]; do
  r=$((r + 1))
  launch_menu "$game"
  play_and_abort
  if [ $((r % 3)) -eq 1 ]; then
    launch_second box
    overlay_poll grep -q " already running$" "$T/trace2" || fail "round $r: no second copy's word"
    overlay_poll xdotool search --name '^Bloopland Is Already Running$' ||
      fail "round $r: no alert box ($(gone "$second" && echo "the copy has ended" ||
        echo "the copy still runs"))"
    kill -TERM "$pid" "$second"
    second_ended "SIGTERM in round $r"
    [ "$status2" -eq 1 ] || fail "round $r: the second copy ended with $status2"
    turned=$((turned + 1))
  else
    # Signalled wherever its start-up is: before the lock, at it, or (once the first has
    # let go) after it, over the files the first wrote. Every third round waits until the
    # second copy has taken over the quit signals, which it does just before the lock.
    launch_second
    [ $((r % 3)) -eq 0 ] && { overlay_poll catches_term "$second" || fail "round $r: no signals"; }
    # The second may have been turned away already.
    kill -TERM "$pid" "$second" 2> /dev/null
    second_ended "SIGTERM in round $r"
    case "$status2" in
      0) after=$((after + 1)) ;;
      1) turned=$((turned + 1)) ;;
      143) unstarted=$((unstarted + 1)) ;;
      *) fail "round $r: the second copy ended with $status2: $(cat "$T/err2")" ;;
    esac
  fi
  game_ended "SIGTERM in round $r"
  no_failed_saves "round $r"
  [ "$(played)" = "$r" ] ||
    fail "round $r: $(played) games in Profiles.dat: $("$recdump" "$D/Profiles.dat")"
  for name in HighScores Profiles Progress Menu FullScreen WindowState; do
    "$recdump" "$D/$name.dat" > "$T/dump" 2>&1 || fail "round $r: cannot read $name.dat"
    grep -q "complete" "$T/dump" || fail "round $r: $name.dat: $(cat "$T/dump")"
  done
done
echo "$rounds rounds of both copies signalled at once: every game kept (the second copy" \
  "turned away $turned times, ended before its lock $unstarted, ran after the first $after)"
