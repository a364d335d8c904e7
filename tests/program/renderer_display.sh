#!/bin/sh
# Which renderer the real game draws with, as its trace says before its
# first mode line: the one BLOOPLAND_RENDERER names, else the one the
# display's OpenGL calls for (as the helper answers: software for Mesa's
# software rasterisers and where there is no GL at all, OpenGL otherwise).
# The line is printed, so that a test pass's log says which driver it ran.
# Then, on an X server of its own without GLX, a whole Single Game played
# with the mouse alone: the game starts on the software driver, fires until
# the board overflows (another game when one popped nothing, as no high
# score), takes the high score's name, and after Ctrl+Q the name is in the
# high scores on disk.
# Usage: renderer_display.sh <bin/bloopland> <bin/bloopland-gl-check> <bin/recdump>
game="$1"
check="$2"
recdump="$3"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
OVERLAY_TIMEOUT=60
display_setup - xdotool Xvfb

# The renderer's word on the trace, and whether it came before any mode.
traced_renderer() {
  awk '$2 == "mode" && !r {print "late"; exit} $2 == "renderer" {r = $3}
       $2 == "mode" {print r; exit}' "$TRACE"
}

expected_renderer() {
  if [ -n "${BLOOPLAND_RENDERER:-}" ]; then
    echo "$BLOOPLAND_RENDERER"
    return
  fi
  case "$("$check" 2>/dev/null)" in
    "renderer "*llvmpipe* | "renderer "*softpipe* | "renderer "*swrast* | \
      "renderer "*"Software Rasterizer"*) echo software ;;
    "renderer "*) echo gl ;;
    *) echo software ;;
  esac
}

# 1. On the suite's display.
want=$(expected_renderer)
launch_game "$game"
got=$(traced_renderer)
echo "renderer $got"
[ "$got" = "$want" ] || fail "the trace says '$got' before the first mode, not '$want'"
key_to "$W" ctrl+q
game_ended "Ctrl+Q"

# 2. A server without GLX.
rm -f "$T/display"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset -extension GLX 5>"$T/display" \
  >/dev/null 2>&1 &
# It goes at exit with the servers of own_server.
OVERLAY_KIDS="$! $OVERLAY_KIDS"
overlay_poll test -s "$T/display" || fail "the server without GLX did not start"
export DISPLAY=":$(cat "$T/display")"
unset BLOOPLAND_RENDERER
"$check" | grep -q '^none ' || fail "the helper finds GL on a server without GLX: $("$check")"
fresh_data 2
launch_menu "$game"
[ "$(traced_renderer)" = software ] || fail "renderer '$(traced_renderer)' without GLX"
# One Single Game from the menu: every shot aims a little elsewhere, each
# waiting until its pointer's frame is shown; the board overflows long before
# the bound. Succeeds when the high score's name is asked, fails when the game
# went back to the menu without (its score was no high score: nothing popped).
play_game() {
  from=$(overlay_mark)
  click 400 270
  wait_trace "$from" '^play 4$'
  shots=0
  until overlay_seen "$from" '^high-score( |$)'; do
    overlay_seen "$from" '^enter 2$' && return 1
    shots=$((shots + 1))
    [ "$shots" -le 300 ] || fail "no end after $shots shots"
    settle $((300 + (shots % 7) * 30 + shots % 2)) 300 || fail "shot $shots: no frame"
    xdotool click 1
  done
}

games=1
until play_game; do
  echo "game $games ended after $shots shots with no high score"
  games=$((games + 1))
  [ "$games" -le 4 ] || fail "four games ended without a high score"
  wait_trace "$from" '^present 2$'
done
echo "game $games ended after $shots shots"
saved=$(overlay_mark)
xdotool type --delay 150 Kim
key_to "$W" Return
wait_trace "$saved" '^records saved'
key_to "$W" ctrl+q
game_ended "Ctrl+Q"
"$recdump" "$D/HighScores.dat" | grep -q Kim || fail "no Kim in $("$recdump" "$D/HighScores.dat")"
echo "ok"
