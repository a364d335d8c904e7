# Helpers for scripts that drive the game's in-window menu bar under X, read
# from the program's trace (BLOOPLAND_TRACE_FD). Source it, then set
#   TRACE  the file the trace goes to
#   W      the game's window id (xdotool search)
# Every wait is on a line the program writes, never on a fixed delay.
#
#   xy KIND TITLE      "X Y", the window pixel of the last traced centre of
#                      KIND (menu, item, item-off, button, ...) titled TITLE
#   pick MENU ITEM     opens the bar at the top edge, then MENU, and chooses ITEM;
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

pick() {
  _from=$(overlay_mark)
  # Below the bar first, so that the top edge shows it afresh and its
  # titles are traced again.
  xdotool mousemove --window "$W" 5 40
  xdotool mousemove --window "$W" 5 2
  _at=$(overlay_wait "$_from" menu "$1") || return 1
  _from=$(overlay_mark)
  # shellcheck disable=SC2086
  xdotool mousemove --window "$W" $_at click 1
  _at=$(overlay_wait "$_from" item "$2") || return 1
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
