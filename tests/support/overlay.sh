# shellcheck shell=sh
# Helpers for the scripts that run the game under X, read from the
# program's trace (BLOOPLAND_TRACE_FD). Source it first, then call
# display_setup, which sets
#   T      a scratch folder, removed at exit (the game, pid, killed first)
#   out    the folder for the pictures, when an area is given
#   D      the per-user folder, XDG_DATA_HOME's "bloopland"
#   TRACE  the file the trace goes to
# and launch_game sets W, the game's window id.
# Every wait is on what the program reports (its trace, its window, its
# exit), never on a fixed delay.
#
#   display_setup [--own-server] AREA TOOL...
#                      skips (77) without a DISPLAY (unless the script starts
#                      a server of its own) or without any TOOL; makes T,
#                      out as $BLOOP_TEST_OUTPUT/AREA (none for "-") and a
#                      fresh_data folder; on the shared server the script
#                      fails at its exit if it leaves a key held there
#   own_server WxH     an X server of that screen for this script alone, on
#                      the display number it picks itself; DISPLAY points at
#                      it from then on, and it goes at exit
#   own_wm             the window manager BLOOP_WM names (openbox unless
#                      set) on DISPLAY, returning once it manages the screen;
#                      skips (77), saying why, when it is not installed or
#                      does not start; under CI=true that fails instead
#   fresh_data NAME [full]
#                      a fresh per-user folder $T/dataNAME, exported as
#                      XDG_DATA_HOME, that starts windowed (one unit a pixel)
#                      unless "full", and an empty trace $T/traceNAME.txt
#   fail TEXT          says TEXT, the trace's last lines, the game's last
#                      words on stderr ($T/err) and, if FAIL_PICTURE names a
#                      file, saves the screen and the trace beside it; exits 1
#   wait_trace FROM ERE
#                      overlay_until, failing the script
#   launch_game GAME   starts GAME, its trace to TRACE and its stderr to
#                      $T/err, both appended; pid and W; returns once the main
#                      menu is shown (after the lines the trace held before)
#   find_game_window   sets W to the visible Bloopland window of process pid;
#                      false while there is none (for overlay_poll)
#   launch_menu GAME   launch_game, then settles the pointer at (50, 580), on
#                      no control of the menu
#   game_ended WHAT [STATUS]
#                      waits for the game to end and fails unless it ended
#                      with STATUS (0); WHAT says what ended it
#   click X Y          a click at window pixel (X, Y)
#   shot NAME          the window's picture, as $out/NAME
#   window_size        "WxH", the size of the window
#   size_is WxH        whether the window has that size
#   wait_size WxH      waits until it has; fails after OVERLAY_TIMEOUT
#   xy KIND TITLE      "X Y", the window pixel of the last traced centre of
#                      KIND (menu, item, item-off, button, ...) titled TITLE
#   open_menu MENU     opens the bar at the top edge, then MENU; OVERLAY_OPENED
#                      is then the trace's line count just before MENU was
#                      clicked
#   pick MENU ITEM     opens MENU as open_menu does and chooses ITEM;
#                      OVERLAY_PICKED is then the trace's line count just
#                      before the item was clicked
#   overlay_mark       the trace's line count, for overlay_wait
#   overlay_wait FROM KIND TITLE
#                      waits for a KIND TITLE line after line FROM and prints
#                      its "X Y"; fails after OVERLAY_TIMEOUT seconds (20)
#   overlay_seen FROM ERE
#                      whether a line after line FROM, its time stamp left
#                      out, matches the extended regular expression ERE
#   overlay_until FROM ERE
#                      waits for such a line; fails after OVERLAY_TIMEOUT
#   chooser_type TEXT  types TEXT into the open file panel one key at a time,
#                      each once the panel has reported the one before up:
#                      SDL 1.2 takes a release and a press of one key that
#                      wait in its queue together for the keyboard's repeat
#                      and drops both, so a doubled letter typed in a burst
#                      is lost when the program lags. Fails unless the panel
#                      took every character.
#   chooser_return ERE presses Return in the panel until a line matching ERE
#                      (its outcome) comes before the panel reports the key
#                      up; at most three times, as SDL now and then drops a
#                      synthetic press, taking the key for one already down
#   settle X Y         moves the pointer to window pixel (X, Y) and waits
#                      until the frame after it is shown ("pointer X Y"):
#                      everything sent before is on screen then; fails after
#                      OVERLAY_TIMEOUT
# Every bound (OVERLAY_TIMEOUT seconds, 20 unless set) only ends a failing run.

# The pictures are taken and read with ImageMagick's tools through
# tests/support/magick.sh (im_import, im_convert, ...).
. "${BLOOP_SOURCE_DIR:-.}/tests/support/magick.sh"
# Waits on processes and on xdotool's --sync are bounded through
# tests/support/waits.sh (wait_exit, bounded).
. "${BLOOP_SOURCE_DIR:-.}/tests/support/waits.sh"
# Keys for a window that the press may take away go through key_to, and no
# key stays held on the server (tests/support/keys.sh).
. "${BLOOP_SOURCE_DIR:-.}/tests/support/keys.sh"

display_setup() {
  _shared=1
  if [ "$1" = --own-server ]; then
    shift
    _shared=""
  else
    [ -n "${DISPLAY:-}" ] || { echo "no DISPLAY"; exit 77; }
  fi
  _area=$1
  shift
  for _tool in "$@"; do
    case $_tool in
      convert | compare | identify | import) im_have "$_tool" ;;
      *) command -v "$_tool" >/dev/null 2>&1 ;;
    esac || { echo "no $_tool"; exit 77; }
  done
  export BLOOPLAND_ALERTS=stderr ALSOFT_DRIVERS=null
  T=$(mktemp -d)
  pid=""
  KEYS_MARKED=""
  [ -z "$_shared" ] || keys_mark
  # The servers and window managers of own_server and own_wm, newest first,
  # so that each goes before what it runs on.
  OVERLAY_KIDS=""
  trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; kill $OVERLAY_KIDS 2>/dev/null; rm -rf "$T"; keys_check || exit 1' EXIT
  if [ "$_area" != - ]; then
    out="${BLOOP_TEST_OUTPUT:-$T}/$_area"
    mkdir -p "$out"
  fi
  fresh_data ""
}

own_server() {
  _shown="$T/display-$1-$(date +%s%N)"
  Xvfb -displayfd 4 -screen 0 "$1x24" -nolisten tcp 4> "$_shown" 2> /dev/null &
  OVERLAY_KIDS="$! $OVERLAY_KIDS"
  overlay_poll test -s "$_shown" || fail "no display from Xvfb"
  DISPLAY=":$(head -1 "$_shown")"
  export DISPLAY
}

overlay_wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
}

# A skip under CI, which installs every tool, is a failure.
overlay_skip() {
  echo "skipped: $1"
  [ "${CI:-}" = true ] && exit 1
  exit 77
}

own_wm() {
  _wm=${BLOOP_WM:-openbox}
  command -v "$_wm" > /dev/null 2>&1 ||
    overlay_skip "no window manager to run the game under ($_wm is not installed)"
  case "$_wm" in
    openbox) openbox --sm-disable ;;
    metacity) metacity --replace ;;
    # Its settings come over a session bus.
    xfwm4) dbus-run-session -- xfwm4 --compositor=off ;;
    *) "$_wm" ;;
  esac > "$T/wm.log" 2>&1 &
  OVERLAY_KIDS="$! $OVERLAY_KIDS"
  overlay_poll overlay_wm_ready || overlay_skip "$_wm did not start: $(tail -3 "$T/wm.log")"
}

fresh_data() {
  export XDG_DATA_HOME="$T/data$1"
  D="$XDG_DATA_HOME/bloopland"
  mkdir -p "$D"
  [ "${2:-}" = full ] || printf 'BWS1\0\0\0\0' > "$D/FullScreen.dat"
  TRACE="$T/trace$1.txt"
  : > "$TRACE"
}

fail() {
  echo "FAIL: $*"
  # Frame lines come one a picture and would crowd out what happened.
  grep -v " frame$" "$TRACE" | cut -d" " -f2- | tail -20
  [ -s "$T/err" ] && tail -5 "$T/err"
  if [ -n "${FAIL_PICTURE:-}" ]; then
    im_import -window root "$FAIL_PICTURE" 2>/dev/null
    cp "$TRACE" "${FAIL_PICTURE%.png}-trace.txt"
  fi
  exit 1
}

wait_trace() {
  overlay_until "$@" || fail "no '$2' in the trace"
}

# W becomes the visible window titled Bloopland of process pid, if it has one
# now. One search only: xdotool ends with an X error (BadWindow) when a window
# it is walking goes away under it, as the last run's does while the server
# takes it down, and a search by title alone could find that one.
find_game_window() {
  W=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Bloopland$' 2>/dev/null | head -1)
  [ -n "$W" ]
}

launch_game() {
  _launched=$(overlay_mark)
  BLOOPLAND_TRACE_FD=3 "$1" 3>>"$TRACE" 2>>"$T/err" &
  pid=$!
  overlay_poll find_game_window || fail "no window titled Bloopland"
  wait_trace "$_launched" '^present 2$'
}

launch_menu() {
  launch_game "$1"
  # A press goes to the control the last move went over: a menu that came up
  # under a resting pointer has none until it moves, and a click there from
  # where the last run left the pointer would be lost.
  settle 50 580 || fail "the move to 50 580 never came back"
}

game_gone() {
  ! kill -0 "$pid" 2>/dev/null
}

game_ended() {
  overlay_poll game_gone || fail "still running ${OVERLAY_TIMEOUT:-20} s after $1"
  _status=0
  wait "$pid" || _status=$?
  pid=""
  [ "$_status" -eq "${2:-0}" ] || fail "exit status $_status after $1"
}

click() {
  xdotool mousemove --window "$W" "$1" "$2" click 1
}

shot() {
  im_import -window "$W" "$out/$1" || fail "no picture $1"
}

window_size() {
  xwininfo -id "$W" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

size_is() {
  [ "$(window_size)" = "$1" ]
}

wait_size() {
  overlay_poll size_is "$1" || fail "size is $(window_size), expected $1"
}

overlay_mark() {
  wc -l < "$TRACE" | tr -d ' '
}

# The "X Y" of the last KIND TITLE line after line FROM (0: the whole trace).
overlay_after() {
  awk -v from="$1" -v k="$2" -v t="$3" '
    NR > from && $2 == k {
      s = $0
      sub(/^[^ ]+ [^ ]+ [^ ]+ [^ ]+ /, "", s)
      if (s == t) p = $3 " " $4
    }
    END { if (p == "") exit 1; print p }' "$TRACE"
}

xy() {
  overlay_after 0 "$1" "$2"
}

# Runs the command (its output dropped) until it succeeds; fails after
# OVERLAY_TIMEOUT seconds.
overlay_poll() {
  _limit=$(( ${OVERLAY_TIMEOUT:-20} * 20 ))
  _i=0
  until "$@" > /dev/null; do
    _i=$((_i + 1))
    [ "$_i" -le "$_limit" ] || return 1
    sleep 0.05
  done
}

overlay_wait() {
  if ! overlay_poll overlay_after "$1" "$2" "$3"; then
    echo "overlay: no '$2 $3' in the trace" >&2
    return 1
  fi
  overlay_after "$1" "$2" "$3"
}

settle() {
  _settled=$(overlay_mark)
  xdotool mousemove --window "$W" $(($1 + 1)) "$2" mousemove --window "$W" "$1" "$2"
  overlay_until "$_settled" "^pointer $1 $2\$"
}

open_menu() {
  _from=$(overlay_mark)
  # Below the bar first, so that the top edge shows it afresh and its
  # titles are traced again.
  xdotool mousemove --window "$W" 5 40
  xdotool mousemove --window "$W" 5 2
  _at=$(overlay_wait "$_from" menu "$1") || return 1
  OVERLAY_OPENED=$(overlay_mark)
  # shellcheck disable=SC2086
  xdotool mousemove --window "$W" $_at click 1
}

pick() {
  open_menu "$1" || return 1
  _at=$(overlay_wait "$OVERLAY_OPENED" item "$2") || return 1
  # What the item does is traced after this line.
  OVERLAY_PICKED=$(overlay_mark)
  # shellcheck disable=SC2086
  xdotool mousemove --window "$W" $_at click 1
}

overlay_seen() {
  tail -n +"$(($1 + 1))" "$TRACE" | cut -d' ' -f2- | grep -Eq "$2"
}

overlay_until() {
  if ! overlay_poll overlay_seen "$1" "$2"; then
    echo "overlay: no '$2' in the trace" >&2
    return 1
  fi
}

chooser_type() {
  _text=$1
  _start=$(overlay_mark)
  while [ -n "$_text" ]; do
    _rest=${_text#?}
    _key=${_text%"$_rest"}
    _text=$_rest
    _from=$(overlay_mark)
    xdotool type -- "$_key"
    overlay_until "$_from" "^chooser key up$" || return 1
  done
  _took=$(tail -n +"$((_start + 1))" "$TRACE" | grep -c " chooser typed$")
  if [ "$_took" -ne "${#1}" ]; then
    echo "overlay: the panel took $_took of the ${#1} characters of '$1'" >&2
    return 1
  fi
}

chooser_return() {
  for _attempt in 1 2 3; do
    _from=$(overlay_mark)
    xdotool key Return
    overlay_until "$_from" "^chooser key up$" || return 1
    overlay_seen "$_from" "$1" && return 0
  done
  echo "overlay: Return never brought '$1'" >&2
  return 1
}
