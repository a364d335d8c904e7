#!/bin/sh
# The puzzle editor in the real game under X: from the main menu's Edit
# button, paint a puzzle, name it, save it through the in-window chooser,
# leave, come back and open it again over the size dialog, then fail a save
# and stay, fail one over a FIFO and leave. Every step waits on the program's trace; the pictures go to
# $BLOOP_TEST_OUTPUT/editor/.
# Usage: editor_display.sh <path to bin/bloopland>
game="$1"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
display_setup editor xdotool import convert compare od
FAIL_PICTURE="$out/failure.png"
# On Puzzle: players 0, mode 2, difficulty 2.
printf 'BMS0\0\0\0\0\2\0\0\0\2\0\0\0' > "$D/Menu.dat"

# The board area: 350 x 600 from x 150.
same_board() {
  im_convert "$out/$1" -crop 350x600+150+0 +repage "$T/a.png"
  im_convert "$out/$2" -crop 350x600+150+0 +repage "$T/b.png"
  differing=$(im_compare -metric AE "$T/a.png" "$T/b.png" null: 2>&1)
  [ "$differing" = 0 ] || fail "the board of $2 differs from $1 in $differing pixels"
}
int_at() { od -An -td4 -j"$2" -N4 "$1" | tr -d ' '; }
bytes_at() { od -An -tu1 -j"$2" -N"$3" "$1" | tr -s ' ' | sed 's/^ //'; }

launch_menu "$game"

# 1. Edit opens the editor with the size dialog.
from=$(overlay_mark)
click 400 520
wait_trace "$from" '^enter 6$'
wait_trace "$from" '^button [0-9]+ [0-9]+ Ok$'
settle 560 580 || fail "no frame after the pointer came to 560 580"
shot 01_enter.png

# 2. Ok at its traced centre.
# shellcheck disable=SC2046
click $(overlay_after "$from" button Ok)

# 3. Two triplets and a skull, then the name.
click 692 132
for x in 176 222 268; do click "$x" 26; done
click 756 132
for x in 313 359 405; do click "$x" 26; done
click 756 324
click 336 72
click 725 60
xdotool type Zig
xdotool key Return
settle 560 580 || fail "no frame after the pointer came to 560 580"
shot 02_painted.png

# 4. Saved through the chooser.
pick File "Save Puzzle Set..." || fail "no Save Puzzle Set..."
overlay_until "$OVERLAY_PICKED" "^chooser open$" || fail "no chooser for the save"
chooser_type "$T/mine" || fail "the chooser did not take $T/mine"
chooser_return "^chooser chosen$" || fail "Return did not save"
overlay_poll test -f "$T/mine.bpz" || fail "no $T/mine.bpz"
f="$T/mine.bpz"
[ "$(wc -c < "$f" | tr -d ' ')" = 105 ] || fail "mine.bpz is $(wc -c < "$f") bytes"
[ "$(head -c4 "$f")" = BPZ0 ] || fail "mine.bpz does not start with BPZ0"
[ "$(int_at "$f" 4)" = 1 ] || fail "count $(int_at "$f" 4)"
[ "$(head -c19 "$f" | tail -c3)" = Zig ] || fail "the name is not Zig"
[ "$(int_at "$f" 19) $(int_at "$f" 23) $(int_at "$f" 27) $(int_at "$f" 31)" = "10 7 10 500" ] ||
  fail "rows, columns, danger, shots: $(int_at "$f" 19) $(int_at "$f" 23) $(int_at "$f" 27) $(int_at "$f" 31)"
[ "$(bytes_at "$f" 35 14)" = "1 1 1 2 2 2 0 0 0 0 8 0 0 0" ] || fail "cells: $(bytes_at "$f" 35 14)"

# 5. Back to the menu: saved, so at once.
from=$(overlay_mark)
click 725 15
wait_trace "$from" '^enter 2$'

# 6. Edit again and open the set over the size dialog, which then closes.
from=$(overlay_mark)
click 400 520
wait_trace "$from" '^enter 6$'
wait_trace "$from" '^button [0-9]+ [0-9]+ Ok$'
pick File "Open Puzzle Set..." || fail "no Open Puzzle Set..."
overlay_until "$OVERLAY_PICKED" "^chooser open$" || fail "no chooser for the open"
chooser_type "$T/mine.bpz" || fail "the chooser did not take $T/mine.bpz"
chooser_return "^chooser chosen$" || fail "Return did not open"
settle 560 580 || fail "no frame after the pointer came to 560 580"
shot 03_reopened.png
same_board 02_painted.png 03_reopened.png

# 7. A save under a plain file fails, says so and stays.
from=$(overlay_mark)
pick File "Save Puzzle Set..." || fail "no Save Puzzle Set..."
overlay_until "$OVERLAY_PICKED" "^chooser open$" || fail "no chooser for the failed save"
chooser_type "$T/mine.bpz/x" || fail "the chooser did not take $T/mine.bpz/x"
chooser_return "^chooser chosen$" || fail "Return did not choose"
settle 560 580 || fail "no frame after the pointer came to 560 580"
shot 04_save_failed.png
im_convert "$out/03_reopened.png" -crop 300x120+250+240 +repage "$T/a.png"
im_convert "$out/04_save_failed.png" -crop 300x120+250+240 +repage "$T/b.png"
[ "$(im_compare -metric AE "$T/a.png" "$T/b.png" null: 2>&1)" != 0 ] || fail "no box over the editor"
xdotool key Return
settle 561 580 || fail "no frame after the pointer came to 561 580"
shot 04_then_ok.png
same_board 03_reopened.png 04_then_ok.png
tail -n +"$((from + 1))" "$TRACE" | grep -q ' enter ' && fail "the editor was left"
[ -e "$T/mine.bpz/x.bpz" ] && fail "something was written"

# 8. A save over a FIFO fails as well and leaves the FIFO. The set was saved
#    when it was opened; after the failed save it is not, so Return to Menu
#    asks, and a cancel leaves without the box.
mkfifo "$T/pipe.bpz"
pick File "Save Puzzle Set..." || fail "no Save Puzzle Set..."
overlay_until "$OVERLAY_PICKED" "^chooser open$" || fail "no chooser for the save over a FIFO"
chooser_type "$T/pipe.bpz" || fail "the chooser did not take $T/pipe.bpz"
chooser_return "^chooser chosen$" || fail "Return did not choose"
settle 560 580 || fail "no frame after the pointer came to 560 580"
shot 05_fifo_failed.png
[ -p "$T/pipe.bpz" ] || fail "the FIFO was replaced"
xdotool key Return
settle 561 580 || fail "no frame after the pointer came to 561 580"
from=$(overlay_mark)
click 725 15
overlay_until "$from" "^chooser open$" || fail "Return to Menu did not ask to save"
xdotool key Escape
wait_trace "$from" '^enter 2$'
settle 560 580 || fail "no frame after the pointer came to 560 580"
shot 06_menu.png

# 9. Ctrl+Q ends the program.
xdotool key ctrl+q
game_ended "Ctrl+Q"
echo "editor display: ok"
