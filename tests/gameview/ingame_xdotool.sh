#!/bin/sh
# The in-game commands in the real program under X, as a player tries them:
# Esc shows the pause menu, the bar sets a five-minute limit that counts on
# in the game and on the menu, "Abort Game" ends a paused game, the next
# game holds the pointer again, F10 pauses it and opens the bar, and "Last
# Game" then "Abort Game" ends the program. Then a lost Child game in the
# harness asks for a name, and the typed name is stored. Every step waits on
# the program's trace or printed state, each for a bounded time; the pictures
# go to $BLOOP_TEST_OUTPUT/gamescreen/.
# Usage: ingame_xdotool.sh <bin/bloopland> <bin/game_harness>
game="$1"
harness="$2"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
display_setup gamescreen xdotool import convert

# Pixels of the countdown's corner in picture $1 that are yellow, or red.
corner() {
  case "$2" in
    yellow) fx='(r>0.8&&g>0.8&&b<0.3)?1:0' ;;
    red) fx='(r>0.8&&g<0.3&&b<0.3)?1:0' ;;
  esac
  im_convert "$1" -crop 80x20+0+0 +repage -fx "$fx" -format '%[fx:round(mean*w*h)]' info:
}

launch_menu "$game"

# Start, and Esc once play has begun: the pause menu.
from=$(overlay_mark)
click 400 270
wait_trace "$from" '^play 4$'
xdotool key Escape
pick Timer "Play for 5 Minutes" || fail "no Timer menu over the paused game"
settle 701 560 || fail "no frame after the pointer came to 701 560"
shot ingame_paused.png
[ "$(corner "$out/ingame_paused.png" yellow)" -gt 20 ] || fail "no yellow countdown in the game"

# Abort the paused game: the menu, still counting.
from=$(overlay_mark)
pick Game "Abort Game" || fail "no Abort Game"
wait_trace "$from" '^present 2$'
shot ingame_menu.png
[ "$(corner "$out/ingame_menu.png" yellow)" -gt 20 ] || fail "no countdown on the menu"

# The next game holds the pointer inside the window.
from=$(overlay_mark)
click 400 270
wait_trace "$from" '^play 4$'
xdotool mousemove 5000 5000
inside=0
for _ in $(seq 1 40); do
  eval "$(xdotool getmouselocation --shell)"
  px=$X
  py=$Y
  eval "$(xdotool getwindowgeometry --shell "$W")"
  if [ "$px" -ge "$X" ] && [ "$px" -lt $((X + WIDTH)) ] && [ "$py" -ge "$Y" ] &&
     [ "$py" -lt $((Y + HEIGHT)) ]; then
    inside=1
    break
  fi
  sleep 0.05
done
[ "$inside" = 1 ] || fail "the pointer left the window during play"

# F10 in the running game pauses it and opens the bar over it; Escape closes
# the bar and the game stays paused.
from=$(overlay_mark)
xdotool key F10
wait_trace "$from" '^menu [0-9-]+ [0-9-]+ Bloopland$'
settle 701 560 || fail "no frame after F10's bar"
shot ingame_f10.png
xdotool key Escape

# The last game: its end ends the program.
pick Game "Last Game" || fail "no Last Game"
pick Game "Abort Game" || fail "no Abort Game in the last game"
game_ended "the last game's end"
entries=$(grep -c ' enter 2$' "$TRACE")
[ "$entries" = 2 ] || fail "the menu was entered $entries times, wanted 2"

# A lost Child game asks for a name; Return stores it. The harness traces
# like the game, so every step waits on what it reports.
S="$T/state.txt"
: > "$S"
from=$(overlay_mark)
said=$(wc -l < "$T/err" 2>/dev/null || echo 0)
BLOOPLAND_TRACE_FD=3 "$harness" --play --seed 1 --difficulty 0 --auto-fire --print-state \
  > "$S" 2>>"$T/err" 3>>"$TRACE" &
pid=$!
# The auto-fired game takes a while to be lost on a busy machine.
bound=${OVERLAY_TIMEOUT:-20}
OVERLAY_TIMEOUT=60
wait_trace "$from" '^high-score [0-9]+$'
OVERLAY_TIMEOUT=$bound
overlay_poll find_game_window || fail "no harness window"
# The keys go to the window under the pointer. When the game lets the
# pointer go for the dialog, the compatibility library puts it back at the
# window's centre, and it may do so after the trace line: a move that
# waited for the pointer to arrive there (xdotool's --sync) waited for ever.
# So the pointer settles on a point off the centre, on what the harness
# reports; wherever the library leaves it then, it is inside the window.
settle 200 150 || fail "the harness never reported the pointer at 200 150"
# The keys go to the window with the input focus, so the name is typed once
# the harness has it: it says on stderr whether it had the focus when the
# dialog came, and when the focus comes or goes.
focused() {
  case $(tail -n +$((said + 1)) "$T/err" |
    grep -E '^focus ((gained|lost) input|at the dialog: (input|none))$' | tail -1) in
    "focus gained input" | "focus at the dialog: input") return 0 ;;
  esac
  return 1
}
overlay_poll focused || fail "the harness never said it had the input focus"
xdotool type --delay 120 Ada
xdotool key Return
status=0
wait_exit "$pid" "the harness after the name and Return" || status=$?
pid=""
[ "$status" -ne 124 ] || fail "the harness did not end once the name was typed"
top=$(tail -1 "$S")
[ "$top" = "top Ada 10 cheesy=0 won=0" ] || { cat "$S"; fail "stored: $top"; }
echo "in-game commands ok"
