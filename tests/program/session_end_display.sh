#!/bin/sh
# However a session ends, the game it played is kept: the real program under
# X plays Puzzle mode from a fresh per-user folder, and each row of the table
# ends the session its own way. A quit in a game (Ctrl+Q, SIGHUP) first ends
# the game as "Abort Game" does; a game ended from the bar is written at
# once, so a SIGKILL right after loses nothing, and a SIGTERM over the menu
# after it keeps it too. After each, the files are read as the next run
# reads them: the set's place is in "Progress.dat", and every file reads
# whole. Every wait is on the program's
# trace, its window or its exit.
# Usage: session_end_display.sh <bin/bloopland> <bin/recdump> [ENDING...]
# (the endings: ctrl-q sighup sigkill-ended sigterm-menu; all without one)
game="$1"
recdump="$2"
shift 2
endings="${*:-ctrl-q sighup sigkill-ended sigterm-menu}"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
display_setup - xdotool
OVERLAY_TIMEOUT=60

# The choice file names one player, Puzzle, Medium.
fresh_puzzle() {
  fresh_data "$1"
  printf 'BMS0\0\0\0\0\2\0\0\0\2\0\0\0' > "$D/Menu.dat"
}

start_game() {
  launch_menu "$game"
  from=$(overlay_mark)
  click 400 270
  wait_trace "$from" '^play 4$'
}

abort_game() {
  key_to "$W" Escape
  from=$(overlay_mark)
  pick Game "Abort Game" || fail "no Abort Game"
  wait_trace "$from" '^records saved 0$'
}

# ending: what the row does once the game is under way; status: the exit.
end_session() {
  case "$1" in
    ctrl-q)
      key_to "$W" ctrl+q
      game_ended "Ctrl+Q in a game" ;;
    sighup)
      kill -HUP "$pid"
      game_ended "SIGHUP in a game" ;;
    sigterm-menu)
      abort_game
      wait_trace "$from" '^present 2$'
      kill -TERM "$pid"
      game_ended "SIGTERM over the menu" ;;
    sigkill-ended)
      abort_game
      kill -KILL "$pid"
      game_ended "SIGKILL after the game ended" 137 ;;
  esac
}

n=0
for ending in $endings; do
  n=$((n + 1))
  fresh_puzzle "$n"
  start_game
  end_session "$ending"
  "$recdump" "$D/Progress.dat" > "$T/progress" 2>&1 || fail "$ending: no Progress.dat"
  grep -q "complete" "$T/progress" || fail "$ending: Progress.dat: $(cat "$T/progress")"
  grep -q "^  1 records$" "$T/progress" ||
    fail "$ending: the puzzle set's place was lost: $(cat "$T/progress")"
  grep -Eq "extra -?[0-9]+: 0 0 " "$T/progress" ||
    fail "$ending: not the first puzzle's place: $(cat "$T/progress")"
  files="HighScores Profiles Progress"
  [ "$ending" = sigkill-ended ] || files="$files FullScreen Menu WindowState"
  for name in $files; do
    "$recdump" "$D/$name.dat" > "$T/dump" 2>&1 || fail "$ending: cannot read $name.dat"
    grep -q "complete" "$T/dump" || fail "$ending: $name.dat: $(cat "$T/dump")"
  done
  echo "$ending: kept"
done
echo "session ends: ok"
