#!/bin/sh
# A player's path through the real program, with the mouse only, on an X
# server of its own (with no window manager, or under the one BLOOP_WM names)
# and after a restart with the files an earlier run of the same case left.
# One case a run:
#   small, medium, large, full
#                 the first run chooses that size from the Window menu and
#                 quits from the menu bar; after a restart the window comes
#                 back at it, the pointer is reported where it is at the
#                 window's four corners and its middle, and clicks on the
#                 menu's arrows nearest the corners (the players switch above,
#                 the difficulty switch below) and on Preferences in the
#                 middle each do what that control does
#   large-1024    the same for a Large window on a 1024 x 768 screen, which
#                 it does not fit
#   prefs         Preferences, Background, Import: Cancel, then a file row
#                 and Open, each click on Import opening one chooser; OK; the
#                 picture is in PrefSaver.dat and still there after another
#                 restart and OK
#   game          Start, shots aimed and fired with the mouse, the pause menu's
#                 Resume and End Game, a name typed into the high-score box
#                 and its Ok clicked; the score is in HighScores.dat and still
#                 there after another restart
#   menus         one click on a title of the menu bar, then single clicks on
#                 three others: each leaves its menu open
# The only keys are Escape, to pause (a game in play holds the pointer, so no
# click reaches a menu), and the name typed. Shots are planned on bloopsim
# with the game number the trace gives, so that they score. Skips (77),
# saying why, when a tool or the window manager is missing.
# Usage: player_display.sh <bin/bloopland> <bin/recdump> <bin/bloopsim> CASE none|wm
set -u
game="$1"
recdump="$2"
bloopsim="$3"
case_name="$4"
manager="$5"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
# The bounds only end a failing run; a sanitizer build on a busy machine
# starts slowly.
OVERLAY_TIMEOUT=60
display_setup --own-server - Xvfb xdotool xwininfo xprop convert
out="${BLOOP_TEST_OUTPUT:-$T}/player"
mkdir -p "$out"
FAIL_PICTURE="$out/$case_name-$manager-failure.png"

screen=1440x900
[ "$case_name" = large-1024 ] && screen=1024x768
own_server "$screen"
[ "$manager" = wm ] && own_wm
# The file chooser starts in the home folder.
export HOME="$T/home"
mkdir -p "$HOME"

# ---- where things are --------------------------------------------------------
# "X Y", the window pixel over the logical point (LX, LY) of the 800 x 600
# picture, letterboxed in the last mode set.
at() {
  grep " mode " "$TRACE" | tail -1 | awk -v lx="$1" -v ly="$2" '{
    w = $3; h = $4; vw = h * 4 / 3; vh = h
    if (vw > w) { vw = w; vh = w * 3 / 4 }
    s = 800 / vw
    printf "%d %d\n", lx / s + int(w / 2) - vw / 2, ly / s + int(h / 2) - vh / 2
  }'
}

last_mode() { grep " mode " "$TRACE" | tail -1 | cut -d' ' -f3-; }

pointer_lines() { tail -n +"$(($1 + 1))" "$TRACE" | cut -d' ' -f2- | grep '^pointer '; }

# Moves the pointer to window pixel (X, Y) as settle does and fails unless
# the program reports it there: where a click there would land. A report of
# somewhere else on the way is no failure: a warp the program asked for
# before (letting the pointer go, say) comes back first.
reach() {
  _from=$(overlay_mark)
  settle "$1" "$2" 2> /dev/null && return 0
  _seen=$(pointer_lines "$_from" | tail -1 | cut -d' ' -f2-)
  fail "the pointer moved to ($1, $2) of the $(last_mode) window was reported ${_seen:+at $_seen, }never there"
}

# A click at the logical point (LX, LY); CLICKED is the trace's line count
# before it.
press() {
  # shellcheck disable=SC2046
  reach $(at "$1" "$2")
  CLICKED=$(overlay_mark)
  xdotool click 1
}

# A click on the centre the trace gave for KIND TITLE after line FROM.
press_traced() {
  _at=$(overlay_wait "$1" "$2" "$3") || fail "no place of the $2 '$3' in the trace"
  # shellcheck disable=SC2086
  reach $_at
  CLICKED=$(overlay_mark)
  xdotool click 1
}

# Every event sent before is handled and its picture shown once the pointer's
# move on the spot (X, Y) comes back: what a click did is in the trace then.
fence() {
  settle "$1" "$2" || fail "the pointer's move to ($1, $2) was never reported"
}

count_after() { tail -n +"$(($1 + 1))" "$TRACE" | cut -d' ' -f2- | grep -cE "$2"; }

# Waits for the first line after FROM that starts with WORD and fails unless it
# is the line wanted: a click that reached another control says which.
expect_first() {
  overlay_until "$1" "^$2 " || fail "no '$2' line after $4"
  _got=$(tail -n +"$(($1 + 1))" "$TRACE" | cut -d' ' -f2- | grep "^$2 " | head -1)
  [ "$_got" = "$3" ] || fail "$4 gave '$_got', not '$3'"
}

# ---- runs ---------------------------------------------------------------------
start_run() {
  RUN_STARTED=$(overlay_mark)
  launch_menu "$game"
}

quit_by_bar() {
  pick Bloopland Quit || fail "no Quit in the Bloopland menu"
  game_ended "Quit from the menu bar"
  tail -1 "$TRACE" | grep -q " quit$" || fail "no quit line after Quit"
}

stored_size() {
  od -An -td4 -j12 -N8 "$D/WindowState.dat" | tr -s ' ' | sed 's/^ //; s/ $//'
}

root_size() {
  xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w " " h}'
}

# The window's drawing area lies on the screen: every corner can be clicked.
on_screen() {
  xwininfo -id "$W" | awk -v root="$(root_size)" '
    /Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2}
    END { split(root, r, " "); exit !(x >= 0 && y >= 0 && x + w <= r[1] && y + h <= r[2]) }'
}

# ---- the stored sizes -----------------------------------------------------------
# The first run starts the other way (full screen for the windowed Small, a
# window for the rest), so that the choice changes what is stored.
size_case() {
  item=$1
  if [ "$item" = "Reset to Small Size" ]; then fresh_data 1 full; else fresh_data 1; fi
  start_run
  pick Window "$item" || fail "no '$item' in the Window menu"
  wait_trace "$OVERLAY_PICKED" "^mode [0-9]+ [0-9]+$"
  # A switch to or from full screen makes a new window.
  overlay_poll find_game_window || fail "no window after $item"
  chosen=$(last_mode)
  settle 60 60 || fail "no pointer report after $item"
  quit_by_bar
  if [ "$item" = "Set to Full Screen" ]; then
    [ "$chosen" = "$(root_size)" ] || fail "full screen is $chosen on a $(root_size) screen"
    [ "$(od -An -td4 -j4 -N4 "$D/FullScreen.dat" | tr -d ' ')" = 1 ] ||
      fail "FullScreen.dat does not say full screen after $item"
  else
    [ "$(stored_size)" = "$chosen" ] || fail "WindowState.dat holds $(stored_size) after $item set $chosen"
  fi

  # The restart.
  start_run
  wait_trace "$RUN_STARTED" "^mode $chosen\$"
  [ "$(last_mode)" = "$chosen" ] || fail "the restart after $item ended at $(last_mode), not $chosen"
  size_is "$(echo "$chosen" | tr ' ' x)" || fail "the restarted window is $(window_size), not $chosen"
  on_screen || fail "the restarted $chosen window reaches past the $(root_size) screen: $(xwininfo -id "$W" | grep -E 'Absolute|Width|Height' | tr -s ' ' | tr '\n' ' ')"
  w=${chosen% *}
  h=${chosen#* }
  for spot in "0 0" "$((w - 1)) 0" "0 $((h - 1))" "$((w - 1)) $((h - 1))" "$((w / 2)) $((h / 2))"; do
    # shellcheck disable=SC2086
    reach $spot
  done
  # The arrows of the switches nearest the corners, as "X Y switch:line";
  # a click on an arrow steps that switch one way, from Single Player and
  # Medium.
  for step in "250 400 players:choice players 1" "550 400 players:choice players 0" \
    "250 520 difficulty:choice difficulty 1" "550 520 difficulty:choice difficulty 2" \
    "550 520 difficulty:choice difficulty 3"; do
    spot=${step%%:*}
    want=${step#*:}
    # shellcheck disable=SC2086
    set -- $spot
    press "$1" "$2"
    expect_first "$CLICKED" choice "$want" "the click on the $3 arrow at ($1, $2) of the $chosen window"
  done
  press 400 330
  wait_trace "$CLICKED" "^prefs open$"
  press 660 497
  wait_trace "$CLICKED" "^prefs closed$"
  quit_by_bar
  [ "$(od -An -td4 -j12 -N4 "$D/Menu.dat" | tr -d ' ')" = 3 ] ||
    fail "Menu.dat does not hold the difficulty clicked last (Hard)"
}

# ---- the picture import -----------------------------------------------------------
# Fails unless one chooser opened since the click on Import (IMPORTED) once
# every click since, WHAT, has been handled, the pointer resting at (X, Y).
one_chooser() {
  fence "$1" "$2"
  opened=$(count_after "$IMPORTED" "^chooser open$")
  [ "$opened" -eq 1 ] || fail "$opened choosers opened by one click on Import ($3)"
}

prefs_case() {
  im_convert -size 64x64 xc:'#30b060' "PNG32:$HOME/lake.png" || fail "no picture to import"
  im_convert -size 64x64 xc:'#c06030' "PNG32:$HOME/beach.png" || fail "no second picture"
  fresh_data 1
  start_run
  quit_by_bar

  start_run
  press 400 330
  wait_trace "$CLICKED" "^prefs open$"
  wait_trace "$CLICKED" "^prefs thumbnails$"
  press 462 56
  wait_trace "$CLICKED" "^prefs tab Background$"

  press 630 390
  IMPORTED=$CLICKED
  wait_trace "$IMPORTED" "^chooser open$"
  press_traced "$IMPORTED" button Cancel
  wait_trace "$CLICKED" "^chooser cancelled$"
  # shellcheck disable=SC2046
  one_chooser $(at 300 470) "after its Cancel"

  press 630 390
  IMPORTED=$CLICKED
  wait_trace "$IMPORTED" "^chooser open$"
  press_traced "$IMPORTED" row lake.png
  press_traced "$IMPORTED" button Open
  wait_trace "$CLICKED" "^chooser chosen$"
  wait_trace "$CLICKED" "^prefs imported background$"
  # shellcheck disable=SC2046
  one_chooser $(at 300 470) "after its Open"

  press 660 457
  wait_trace "$CLICKED" "^prefs closed$"
  quit_by_bar
  imported_kept "after OK"

  # The next start reads it, and OK keeps it.
  start_run
  press 400 330
  wait_trace "$CLICKED" "^prefs thumbnails$"
  press 660 457
  wait_trace "$CLICKED" "^prefs closed$"
  quit_by_bar
  imported_kept "after a restart and OK"
}

imported_kept() {
  dump=$("$recdump" "$D/PrefSaver.dat")
  echo "$dump" | grep -qF "$HOME/lake.png  enabled 1 imported 1" ||
    fail "PrefSaver.dat lacks the imported picture $1: $dump"
  echo "$dump" | grep -qF "beach.png" && fail "PrefSaver.dat holds the picture not chosen $1"
  return 0
}

# ---- a game ----------------------------------------------------------------------
# bloopsim's line for shot N of game SEED at DIFFICULTY played by SCRIPT.
simulated() {
  printf '%s' "$4" | "$bloopsim" play --difficulty "$2" --seed "$1" --script - 2>/dev/null |
    grep "^shot $3 score "
}

# The moves of each shot of game SEED at DIFFICULTY, one line of horizontal
# pointer steps a shot, until bloopsim scores: PLAN, and PLAN_SCRIPT the
# same as bloopsim's script. Fails when eight shots do not score. Each step is
# one motion event the game turns the cannon by, so the window aims as the
# simulation did.
plan_shots() {
  PLAN=""
  PLAN_SCRIPT=""
  for _shot in 1 2 3 4 5 6 7 8; do
    _keep=""
    for _dx in 0 -20 20 -40 40 -60 60 -80 80 -100 100 -120 120 -140 140 -160 160 \
      -180 180 -200 200 -220 220 -240 240 -260 260 -280 280 -300 300; do
      _moves=$(steps "$_dx")
      _try="$PLAN_SCRIPT$(for _m in $_moves; do echo "aim $_m"; done)
fire
"
      case "$(simulated "$1" "$2" "$_shot" "$_try")" in
        "" | *" ended 1"*) continue ;;
        "shot $_shot score 0 "*) [ -n "$_keep" ] || _keep="$_moves" ;;
        *)
          PLAN="$PLAN$_moves
"
          PLAN_SCRIPT=$_try
          return 0
          ;;
      esac
    done
    [ -n "$_keep" ] || return 1
    PLAN="$PLAN$_keep
"
    PLAN_SCRIPT="$PLAN_SCRIPT$(for _m in $_keep; do echo "aim $_m"; done)
fire
"
  done
  return 1
}

# DX as steps of at most 40 pixels, "0" for none.
steps() {
  _left=$1
  [ "$_left" -eq 0 ] && { echo 0; return; }
  _all=""
  while [ "$_left" -ne 0 ]; do
    _s=$_left
    [ "$_s" -gt 40 ] && _s=40
    [ "$_s" -lt -40 ] && _s=-40
    _all="$_all $_s"
    _left=$((_left - _s))
  done
  echo "${_all# }"
}

# One shot: its steps, each waited for, then clicks until the cannon takes
# one (a click while it reloads is refused, and the trace says so).
fire_shot() {
  for _m in $2; do
    [ "$_m" -eq 0 ] && continue
    _from=$(overlay_mark)
    xdotool mousemove_relative -- "$_m" 0
    overlay_until "$_from" "^pointer " || fail "the aiming move $_m of shot $1 was never handled"
  done
  _tries=0
  while :; do
    _tries=$((_tries + 1))
    [ "$_tries" -le 400 ] || fail "the cannon never took shot $1"
    _from=$(overlay_mark)
    xdotool click 1
    overlay_until "$_from" "^(shot [0-9]+|no shot)$" || fail "the click for shot $1 was never handled"
    overlay_seen "$_from" "^shot $1$" && return 0
    overlay_seen "$_from" "^shot [0-9]+$" && fail "a click fired a shot other than $1"
  done
}

# Start on the menu begins a Single Game; SEED is its number.
start_game() {
  press 400 270
  _started=$CLICKED
  wait_trace "$_started" "^game [0-9]+$"
  seed=$(tail -n +"$((_started + 1))" "$TRACE" | grep " game " | head -1 | cut -d' ' -f3)
  wait_trace "$_started" "^play 4$"
}

# Escape pauses the game (in play the pointer is held, so no click reaches a
# menu); then a click on the pause menu's BUTTON.
pause_and() {
  _from=$(overlay_mark)
  xdotool key Escape
  wait_trace "$_from" "^paused 4$"
  press_traced "$_from" button "$1"
}

game_case() {
  fresh_data 1
  start_run
  quit_by_bar

  start_run
  start_game
  games=1
  until plan_shots "$seed" medium; do
    games=$((games + 1))
    [ "$games" -le 3 ] || fail "bloopsim found no eight shots that score in three games"
    # A game that takes long to score is ended unplayed, with nothing to enter.
    pause_and "End Game (E)"
    wait_trace "$CLICKED" "^enter 2$"
    start_game
  done
  printf '%s' "$PLAN" > "$T/plan"
  n=0
  while read -r moves; do
    n=$((n + 1))
    fire_shot "$n" "$moves"
  done < "$T/plan"
  # The cannon loads again once the last shot has landed: one more shot
  # leaves only then. Paused, it may land or wait for End Game to drop it.
  fire_shot $((n + 1)) 0
  landed=$(simulated "$seed" medium "$n" "$PLAN_SCRIPT" | cut -d' ' -f4)
  flew=$(simulated "$seed" medium $((n + 1)) "${PLAN_SCRIPT}fire
" | cut -d' ' -f4)

  pause_and "Resume Game (Esc)"
  wait_trace "$CLICKED" "^resumed 4$"
  pause_and "End Game (E)"
  asked=$CLICKED
  overlay_until "$asked" "^(high-score [0-9]+|enter 2)$" || fail "End Game ended nothing"
  overlay_seen "$asked" "^high-score [0-9]+$" ||
    fail "End Game of game $seed went back to the menu without asking for a name"
  score=$(tail -n +"$((asked + 1))" "$TRACE" | grep " high-score " | head -1 | cut -d' ' -f3)
  # The aim is the simulation's to the last bit, or the shots land elsewhere.
  [ "$score" = "$landed" ] || [ "$score" = "$flew" ] ||
    fail "game $seed scored $score; its shots scored $landed in bloopsim ($flew with the last in)"
  # The box has the keys while the pointer rests on Ok.
  ok=$(overlay_wait "$asked" button Ok) || fail "no place of the high-score box's Ok"
  # shellcheck disable=SC2086
  reach $ok
  typed=$(overlay_mark)
  xdotool type --delay 120 Lou
  # shellcheck disable=SC2086
  fence $ok
  took=$(count_after "$typed" "^text typed$")
  [ "$took" -eq 3 ] || fail "the high-score box took $took of the 3 characters of Lou"
  CLICKED=$(overlay_mark)
  xdotool click 1
  wait_trace "$CLICKED" "^enter 2$"
  quit_by_bar
  scores_kept "$score" "after the game"

  start_run
  quit_by_bar
  scores_kept "$score" "after a restart"
}

scores_kept() {
  dump=$("$recdump" "$D/HighScores.dat")
  echo "$dump" | grep -Eq "^ +$1  Lou\$" || fail "HighScores.dat lacks Lou's $1 $2: $dump"
}

# ---- the menu bar ------------------------------------------------------------------
# With the menu PREVIOUS open, the pointer slides onto TITLE (which opens it)
# and clicks there once: TITLE's menu must stay open. Only an open menu lets
# the pointer's slide onto the next title, NEXT, open that one too, and its
# item NEXT_ITEM be traced.
switch_to() {
  press_traced 0 menu "$1"
  _at=$(overlay_after 0 menu "$3") || fail "no place of the title $3"
  _probe=$(overlay_mark)
  # shellcheck disable=SC2086
  reach $_at
  overlay_seen "$_probe" "^item [0-9]+ [0-9]+ $4\$" ||
    fail "one click on $1 with the $2 menu open left no menu open"
}

menus_case() {
  fresh_data 1
  start_run
  quit_by_bar

  start_run
  open_menu Game || fail "the bar did not show at the window's top edge"
  overlay_until "$OVERLAY_OPENED" "^item [0-9]+ [0-9]+ Start Game$" ||
    fail "one click on Game did not open it"
  switch_to Window Game Help "Game Help"
  switch_to Help Window Mode "Single Game"
  switch_to Mode Help Bloopland Quit
  # The probe's slide opened Bloopland: its Quit ends the program.
  press_traced 0 item Quit
  game_ended "Quit in the menu the pointer slid to"
}

case "$case_name" in
  small) size_case "Reset to Small Size" ;;
  medium) size_case "Reset to Medium Size" ;;
  large | large-1024) size_case "Reset to Large Size" ;;
  full) size_case "Set to Full Screen" ;;
  prefs) prefs_case ;;
  game) game_case ;;
  menus) menus_case ;;
  *) echo "no case '$case_name'"; exit 2 ;;
esac
echo "player $case_name ($manager): ok"
