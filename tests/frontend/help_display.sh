#!/bin/sh
# The main menu's bar in the real game under X, as a player tries it: the
# help window and three of its topics, "Start Game" greyed under it, the
# about box scrolling and closing with a space, a chosen game number and a
# start, then Ctrl+Q. Every step waits on the program's trace; the pictures
# go to $BLOOP_TEST_OUTPUT/frontend/.
# Usage: help_display.sh <path to bin/bloopland>
game="$1"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
display_setup frontend xdotool import convert compare
FAIL_PICTURE="$out/help_failure.png"

# Lines after line FROM that match.
count_trace() {
  tail -n +"$(($1 + 1))" "$TRACE" | cut -d' ' -f2- | grep -Ec "$2"
}
# Pixels that differ between two pictures (or a crop WxH+X+Y of both).
differing() {
  if [ -n "${3:-}" ]; then
    im_convert "$out/$1" -crop "$3" +repage "$T/a.png"
    im_convert "$out/$2" -crop "$3" +repage "$T/b.png"
  else
    cp "$out/$1" "$T/a.png"
    cp "$out/$2" "$T/b.png"
  fi
  im_compare -metric AE "$T/a.png" "$T/b.png" null: 2>&1
}
# Yellow pixels in a crop of a picture.
yellow() {
  im_convert "$out/$1" -crop "$2" +repage -fx '(r>0.8&&g>0.8&&b<0.3)?1:0' \
    -format '%[fx:round(mean*w*h)]' info:
}
# Where the pointer rests between steps: on no control, under no menu.
REST_X=40
REST_Y=585
rest() { settle $REST_X $REST_Y || fail "no frame after the pointer came to rest"; }

launch_game "$game"

# 1. The menu, then the help window at its first topic with eleven topics.
rest
shot menu.png
from=$(overlay_mark)
pick Help "Game Help" || fail "no Game Help"
wait_trace "$from" '^button [0-9]+ [0-9]+ Close Help$'
topics=$(count_trace "$from" '^topic ')
[ "$topics" = 11 ] || fail "$topics topic lines, wanted 11"
rest
shot help_1.png
[ "$(differing menu.png help_1.png)" -gt 0 ] || fail "the help window did not show"

# 2. Three topics at their traced centres, one picture each.
for topic in Controls Score "Spider Mode"; do
  # shellcheck disable=SC2046
  click $(overlay_after "$from" topic "$topic") || fail "no topic $topic"
  rest
  name=$(echo "$topic" | tr 'A-Z ' 'a-z_')
  shot "help_$name.png"
done
[ "$(differing help_controls.png help_score.png)" -gt 0 ] || fail "Score looks like Controls"
# The score table's first column (heading and eight rows, green, from text y
# 30) in nine bands of ink at one pitch, each clear of the next.
bands=$(im_convert "$out/help_score.png" -crop 60x200+240+150 +repage txt:- |
  awk -F'[,:() ]+' 'NR > 1 && $4 > 150 && $3 < 100 && $5 < 100 { ink[$2] = 1 }
    END {
      for (y = 0; y < 200; ++y) {
        if ((y in ink) && !(y - 1 in ink)) { top[n++] = y }
        if ((y in ink) && !(y + 1 in ink)) { bottom[m++] = y }
      }
      gap = 99; lo = 99; hi = 0
      for (i = 1; i < n; ++i) {
        if (top[i] - bottom[i - 1] - 1 < gap) gap = top[i] - bottom[i - 1] - 1
        p = top[i] - top[i - 1]; if (p < lo) lo = p; if (p > hi) hi = p
      }
      print n, gap, hi - lo
    }')
set -- $bands
[ "$1" = 9 ] || fail "the score table's first column shows $1 lines, not 9"
[ "$2" -ge 4 ] || fail "the score table's lines are $2 pixels apart"
[ "$3" -le 1 ] || fail "the score table's lines are unevenly spaced ($3 pixels of difference)"
[ "$(differing help_score.png help_spider_mode.png)" -gt 0 ] || fail "Spider Mode looks like Score"

# 3. Under the help window the bar offers no start.
from=$(overlay_mark)
open_menu Game || fail "no Game menu"
at=$(overlay_wait "$from" item-off "Start Game") || fail "Start Game is live under help"
overlay_wait "$from" item "Select Game Number..." > /dev/null || fail "the rest went grey too"
# shellcheck disable=SC2086
settle $at || fail "no frame with the Game menu"
shot help_game_menu.png

# 4. Escape closes the menu, "Close Help" the window: Start is live again.
xdotool key Escape
# shellcheck disable=SC2046
click $(xy button "Close Help")
rest
shot help_closed.png
[ "$(differing menu.png help_closed.png 360x420+220+170)" = 0 ] || fail "help is still showing"
from=$(overlay_mark)
open_menu Game || fail "no Game menu"
overlay_wait "$from" item "Start Game" > /dev/null || fail "Start Game is still grey"
xdotool key Escape

# 5. The about box scrolls: a later picture of its area differs. Its lines
# come in from below, so the first pictures may show none yet; each try takes
# a new picture of the window as it now is.
from=$(overlay_mark)
pick Help "About Bloopland" || fail "no About Bloopland"
rest
shot about_1.png
scrolled() {
  shot about_later.png
  [ "$(differing about_1.png about_later.png 600x370+100+130)" -gt 0 ]
}
# A picture and its comparison take a good part of a second on a busy
# machine, so the bound counts tries; it only ends a failing run.
tries=0
until scrolled; do
  tries=$((tries + 1))
  [ "$tries" -le 60 ] || fail "the about box did not scroll"
done

# 6. A space release closes it: the menu as before, the peek window aside.
xdotool key space
rest
shot after_about.png
for f in menu after_about; do
  im_convert "$out/$f.png" -fill black -draw 'rectangle 220,50 579,161' "$T/$f.masked.png"
done
left=$(im_compare -metric AE "$T/menu.masked.png" "$T/after_about.masked.png" null: 2>&1)
[ "$left" = 0 ] || fail "after About, $left pixels differ from the menu"

# 7. Game number 42 shows in the corner; Start goes to the game screen.
pick Game "Select Game Number..." || fail "no Select Game Number..."
rest
xdotool type --delay 120 42
xdotool key Return
rest
shot number.png
[ "$(yellow menu.png 200x40+600+560)" = 0 ] || fail "a number shows before one is chosen"
[ "$(yellow number.png 200x40+600+560)" -gt 20 ] || fail "no game number in the corner"
from=$(overlay_mark)
pick Game "Start Game" || fail "no Start Game"
wait_trace "$from" '^enter 4$'

# 8. Ctrl+Q ends the program cleanly.
xdotool key ctrl+q
game_ended "Ctrl+Q"
echo "help display ok"
