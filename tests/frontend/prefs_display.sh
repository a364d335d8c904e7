#!/bin/bash
# The preferences dialog in the real game under X, windowed, from a fresh
# per-user folder: the main menu's picture opens it, every page is shot with
# the tab row over the menu and the backdrop under the controls, a thumbnail
# is crossed out, a piece set, a background, a text file and a FIFO are
# imported from a folder named "odd dir & co", and OK warns of a cheesy score.
# After a restart the pages look the same and recdump lists both imports;
# after another, with both files turned into pictures too wide to decode, the
# dialog opens and the set is removed.
# Every step waits on the program's timing trace, never on a sleep.
# Usage: prefs_display.sh <bin/bloopland> <generated assets folder> <bin/recdump>
set -u
game="$1"
assets="$2"
recdump="$3"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
OVERLAY_TIMEOUT=30
display_setup - xdotool xwininfo import compare convert
out="${BLOOP_TEST_OUTPUT:-build/test-output}/prefs"
mkdir -p "$out"
FAIL_PICTURE="$out/failure.png"

# ---- waiting on the trace ---------------------------------------------------
# Lines of the trace matching an extended pattern.
count() { grep -cE "$1" "$TRACE"; }
# Waits until more lines than before match; then until a picture was shown
# after the last of them, so that a screenshot holds what the line reported.
wait_for() {
  local pattern="$1" before="$2" i=0
  while [ "$(count "$pattern")" -le "$before" ]; do
    [ $i -ge 600 ] && fail "no \"$pattern\" in the trace"
    sleep 0.05
    i=$((i + 1))
  done
  local line
  line=$(grep -nE "$pattern" "$TRACE" | tail -1 | cut -d: -f1)
  i=0
  while ! tail -n +$((line + 1)) "$TRACE" | grep -q " frame$"; do
    [ $i -ge 600 ] && fail "no picture after \"$pattern\""
    sleep 0.05
    i=$((i + 1))
  done
}
# Runs the action (the remaining arguments) and waits for its line.
after() {
  local pattern="$1"
  shift
  local before
  before=$(count "$pattern")
  "$@"
  wait_for "$pattern" "$before"
}

# Starts the game; returns once a picture has followed the menu's first.
start() {
  launch_game "$game"
  wait_for " present 2$" "$1"
}

quit() {
  key_to "$W" ctrl+q
  game_ended "Ctrl+Q"
}

# ---- pixels -----------------------------------------------------------------
# "R G B" of a pixel of a picture file.
pixel() {
  im_convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -1 |
    sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1 \2 \3/'
}
# Each channel of the two pixels within the tolerance.
near() {
  local a b
  read -r -a a <<< "$1"
  read -r -a b <<< "$2"
  for k in 0 1 2; do
    local d=$((a[k] - b[k]))
    [ ${d#-} -le "$3" ] || return 1
  done
}
expect_near() { near "$2" "$3" "${4:-3}" || fail "$1: $2 is not $3"; }
red_cross() {
  local p
  read -r -a p <<< "$1"
  [ "${p[0]}" -ge 170 ] && [ "${p[1]}" -le 110 ] && [ "${p[2]}" -le 110 ]
}

# The tab row: General 79, Bloops 200, Sound 321, Background 442, Puzzle 563.
tab_x() {
  case "$1" in
    General) echo 79 ;; Bloops) echo 200 ;; Sound) echo 321 ;;
    Background) echo 442 ;; Puzzle) echo 563 ;;
  esac
}
show_tab() { after " prefs tab $1$" click $(($(tab_x "$1") + 20)) 56; }

img="$assets/Themes/default/Images"
tab_front=$(pixel "$img/tabshort_fore.png" 8 20)
tab_back=$(pixel "$img/tabshort_back.png" 8 20)
backdrop=$(pixel "$img/blue_backgrnd.png" 10 468)
grid=$(pixel "$assets/Images/backgrounds/classic/blackgrid_512.png" 160 160)

# Every page: the selected tab and the others over the menu, the backdrop
# where no control stands on any page, and the page cropped for comparing.
# General comes last: the dialog opens on it, and a click on the tab already
# chosen changes nothing (and so reports nothing).
pages="Bloops Sound Background Puzzle General"
shoot_pages() {
  local run="$1"
  for name in $pages; do
    show_tab "$name"
    shot "$run-$name.png"
    for other in General Bloops Sound Background Puzzle; do
      local want="$tab_back"
      [ "$other" = "$name" ] && want="$tab_front"
      expect_near "$name page, tab $other" "$(pixel "$out/$run-$name.png" $(($(tab_x "$other") + 8)) 62)" "$want"
    done
    expect_near "$name page, backdrop" "$(pixel "$out/$run-$name.png" 109 540)" "$backdrop"
    im_convert "$out/$run-$name.png" -crop 672x500+95+72 +repage "$T/$run-$name.png"
  done
}

# The in-window file panel: the path typed and Return, through the shared
# helpers, which wait on the panel's own lines.
choose() {
  after " chooser open$" click "$1" "$2"
  chooser_type "$3" || fail "the panel did not take $3"
  local before
  before=$(count " chooser chosen$")
  chooser_return "^chooser chosen$" || fail "Return did not choose $3"
  wait_for " chooser chosen$" "$before"
}

# ---- the files to import ----------------------------------------------------
odd="$T/odd dir & co"
mkdir -p "$odd"
sheet="$odd/my sheet.png"
picture="$odd/lake & sky.png"
im_convert -size 512x704 xc:'#e040c0' "PNG32:$sheet" || fail "no sheet"
im_convert -size 64x64 xc:'#30b060' "PNG32:$picture" || fail "no picture"
printf 'not a picture\n' > "$odd/notes.txt"
mkfifo "$odd/pipe.png"
sheet_colour="224 64 192"
picture_colour="48 176 96"

# ---- first run --------------------------------------------------------------
start 0
after " prefs thumbnails$" click 400 330
grep -q " prefs previews$" "$TRACE" || wait_for " prefs previews$" 0

# The first thumbnail, then crossed out. Its cell starts at (141, 150).
show_tab Background
shot background-before.png
expect_near "first thumbnail" "$(pixel "$out/background-before.png" 172 181)" "$grid" 4
after " frame$" click 191 200
shot background-crossed.png
red_cross "$(pixel "$out/background-crossed.png" 191 200)" || fail "no cross over the first thumbnail"

# A piece set: row 4 shows its colour, then a click chooses it.
show_tab Bloops
before=$(count " prefs previews$")
choose 630 210 "$sheet"
wait_for " prefs previews$" "$before"
shot bloops-imported.png
expect_near "imported set in row 4" "$(pixel "$out/bloops-imported.png" 178 368)" "$sheet_colour"
unchosen=$(pixel "$out/bloops-imported.png" 570 370)
after " frame$" click 300 365
after " frame$" xdotool mousemove --window "$W" 700 120
shot bloops-chosen.png
near "$(pixel "$out/bloops-chosen.png" 570 370)" "$unchosen" 3 && fail "row 4 did not become the chosen set"

# A background: the last cell, once the grid is scrolled to its end.
show_tab Background
before=$(count " prefs imported background$")
choose 630 390 "$picture"
wait_for " prefs imported background$" "$before"
# A press on the scroll bar's track puts the ball there: at the bottom, the last line shows.
after " frame$" click 600 480
shot background-imported.png
expect_near "imported background, last cell" "$(pixel "$out/background-imported.png" 191 440)" "$picture_colour"

# A text file and a FIFO: a message each, nothing added, and the game answers.
for bad in "$odd/notes.txt" "$odd/pipe.png"; do
  before=$(count " message Loading failed.$")
  choose 630 390 "$bad"
  wait_for " message Loading failed.$" "$before"
  shot "failed-$(basename "$bad" | tr . -).png"
  after " frame$" xdotool key Return
  show_tab Sound
  show_tab Background
done
count " prefs imported background$" | grep -qx 1 || fail "a failed import added a background"

# Cheesy settings, the pages as they will be kept, then OK and its warning.
show_tab General
after " frame$" click 120 210
after " frame$" click 120 250
shoot_pages first
after " message Warning$" click 660 457
shot warning.png
grep -q " prefs closed$" "$TRACE" || fail "the dialog did not close with OK"
after " frame$" xdotool key Return
quit

# ---- second run: the same pages, and the file -------------------------------
start "$(count " present 2$")"
thumbnails=$(count " prefs thumbnails$")
previews=$(count " prefs previews$")
after " prefs open$" click 400 330
wait_for " prefs thumbnails$" "$thumbnails"
wait_for " prefs previews$" "$previews"
shoot_pages second
for name in $pages; do
  diff=$(im_compare -metric AE "$T/first-$name.png" "$T/second-$name.png" null: 2>&1)
  [ "$diff" = "0" ] || fail "the $name page differs after a restart ($diff pixels)"
done
quit
dump=$("$recdump" "$D/PrefSaver.dat")
echo "$dump" | grep -qF "$sheet  (selected)" || fail "recdump lacks the chosen piece set: $dump"
echo "$dump" | grep -qF "$picture  enabled 1 imported 1" || fail "recdump lacks the background: $dump"
echo "$dump" | grep -qF "notes.txt" && fail "the text file was kept"

# ---- third run: both imports have become pictures no decoder may see ---------
# A GIF of 16384 x 1 in 35 bytes, over the piece set and the background: the
# dialog still opens, the set's preview fails with a message, the background
# leaves the grid, and the set can be removed.
wide_gif() {
  printf 'GIF89a\x00\x40\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff'
  printf '\x2c\x00\x00\x00\x00\x00\x40\x01\x00\x00\x02\x02\x4c\x01\x00\x3b'
}
wide_gif > "$sheet"
wide_gif > "$picture"
[ "$(stat -c %s "$sheet")" = 35 ] || fail "the wide GIF is not 35 bytes"
start "$(count " present 2$")"
thumbnails=$(count " prefs thumbnails$")
previews=$(count " prefs previews$")
failed=$(count " message Loading failed.$")
after " prefs open$" click 400 330
wait_for " prefs thumbnails$" "$thumbnails"
wait_for " prefs previews$" "$previews"
[ "$(count " message Loading failed.$")" -gt "$failed" ] || fail "the set's failed preview said nothing"
shot undecodable-open.png
after " frame$" xdotool key Return
show_tab Bloops
after " frame$" click 300 365
after " frame$" click 630 245
shot undecodable-removed.png
after " message Warning$" click 660 457
grep -q " prefs closed$" "$TRACE" || fail "the dialog did not close with OK"
after " frame$" xdotool key Return
quit
dump=$("$recdump" "$D/PrefSaver.dat")
echo "$dump" | grep -qF "$sheet" && fail "the undecodable piece set was not removed: $dump"
echo "$dump" | grep -qF "$picture" && fail "the undecodable background stayed: $dump"
echo "prefs display: ok"
