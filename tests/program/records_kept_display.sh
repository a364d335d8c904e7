#!/bin/sh
# Nothing the player earned waits for the game's end: the real program under
# X plays a set of puzzles that one straight shot each clears. A level is
# written as soon as it is cleared, so a SIGKILL in the third puzzle leaves
# the third as the place to continue from, with the score it began with. A
# won game is written as the name is asked, so a SIGKILL then keeps it; and
# however the session ends with the name box up (SIGHUP, SIGTERM, Ctrl+Q,
# the display lost), the score goes into "HighScores.dat" under the name in
# the box. Each row runs on an X server of its own (one row kills it). Every
# wait is on the program's trace, its window or its exit.
# Usage: records_kept_display.sh <bin/bloopland> <bin/recdump> [ROW...]
# (rows: kill-third hup-entry term-entry ctrl-q-entry lost-entry kill-entry)
game="$1"
recdump="$2"
shift 2
rows="${*:-kill-third hup-entry term-entry ctrl-q-entry lost-entry kill-entry}"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/player_files.sh"
OVERLAY_TIMEOUT=60
display_setup --own-server - Xvfb xdotool
server=""
trap 'kill $pid $server 2>/dev/null; rm -rf "$T"' EXIT

start_server() {
  Xvfb -displayfd 4 -screen 0 1024x768x24 -nolisten tcp 4> "$T/display" 2> /dev/null &
  server=$!
  overlay_poll test -s "$T/display" || fail "no display from Xvfb"
  DISPLAY=":$(head -1 "$T/display")"
  export DISPLAY
}

# The server ends (killed with signal $1, TERM unless given).
stop_server() {
  [ -n "$server" ] && kill -"${1:-TERM}" "$server" 2> /dev/null && wait "$server" 2> /dev/null
  server=""
  : > "$T/display"
}

# A fresh folder whose choice is one player, Puzzle, Medium, playing a set of
# COUNT puzzles; the game started, its first puzzle in play.
start_puzzles() {
  fresh_data "$1"
  printf 'BMS0\0\0\0\0\2\0\0\0\2\0\0\0' > "$D/Menu.dat"
  clearable_set "$D/set.bpz" "$2"
  settings_file "$D/PrefSaver.dat" "$D/set.bpz" Ada
  start_server
  launch_menu "$game"
  from=$(overlay_mark)
  click 400 270
  wait_trace "$from" '^play 4$'
}

# The shot that clears the puzzle in play; returns once the tally is over and
# its place saved, or (the set's last) once the name is asked and the won
# game saved.
clear_puzzle() {
  from=$(overlay_mark)
  xdotool click 1
  wait_trace "$from" "^$1\$"
  wait_trace "$from" '^records saved 0$'
}

dump() {
  "$recdump" "$D/$1.dat" > "$T/dump" 2>&1 || fail "$row: cannot read $1.dat"
  grep -q "complete" "$T/dump" || fail "$row: $1.dat: $(cat "$T/dump")"
}

n=0
for row in $rows; do
  n=$((n + 1))
  case "$row" in
    kill-third)
      start_puzzles "$n" 3
      clear_puzzle 'play 4'
      # The second's tally saves the third as the place; the third is in play.
      clear_puzzle 'play 4'
      kill -KILL "$pid"
      game_ended "SIGKILL in the third puzzle" 137
      dump Progress
      grep -Eq "^  1 records$" "$T/dump" || fail "$row: $(cat "$T/dump")"
      grep -Eq "extra -?[0-9]+: 2 [1-9][0-9]* 0$" "$T/dump" ||
        fail "$row: not the third puzzle with a score: $(cat "$T/dump")"
      ;;
    *-entry)
      start_puzzles "$n" 1
      clear_puzzle 'high-score [0-9]+'
      status=0
      case "$row" in
        hup-entry) kill -HUP "$pid" ;;
        term-entry) kill -TERM "$pid" ;;
        ctrl-q-entry) key_to "$W" ctrl+q ;;
        lost-entry)
          stop_server KILL
          status=1
          ;;
        kill-entry)
          kill -KILL "$pid"
          status=137
          ;;
      esac
      game_ended "$row" "$status"
      # The won set's place is gone in every case: it was saved with the end.
      dump Progress
      grep -Eq "extra -?[0-9]+: 0 0 0$" "$T/dump" ||
        fail "$row: the completed set's place: $(cat "$T/dump")"
      dump HighScores
      if [ "$row" = kill-entry ]; then
        grep -q "Ada" "$T/dump" && fail "$row: a name nobody gave: $(cat "$T/dump")"
      else
        grep -Eq "^ +[1-9][0-9]*  Ada  won$" "$T/dump" ||
          fail "$row: the score is not under the box's name: $(cat "$T/dump")"
      fi
      ;;
    *) fail "no row $row" ;;
  esac
  stop_server
  echo "$row: kept"
done
echo "records kept: ok"
