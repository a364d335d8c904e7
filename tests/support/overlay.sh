# Helpers for scripts that drive the game's in-window menu bar under X, read
# from the program's trace (BLOOPLAND_TRACE_FD). Source it, then set
#   TRACE  the file the trace goes to
#   W      the game's window id (xdotool search)
# Every wait is on a line the program writes, never on a fixed delay.
#
#   xy KIND TITLE      "X Y", the window pixel of the last traced centre of
#                      KIND (menu, item, item-off, button, ...) titled TITLE
#   pick MENU ITEM     opens the bar at the top edge, then MENU, and chooses ITEM
#   overlay_mark       the trace's line count, for overlay_wait
#   overlay_wait FROM KIND TITLE
#                      waits for a KIND TITLE line after line FROM and prints
#                      its "X Y"; fails after OVERLAY_TIMEOUT seconds (20)
#   trace_wait FROM REGEX
#                      waits for a line after line FROM that matches the
#                      extended regular expression (the time stamp is not
#                      matched); fails after OVERLAY_TIMEOUT seconds
#   settle X Y         moves the pointer to window pixel (X, Y) and waits
#                      until the frame after it is shown ("pointer X Y"):
#                      everything sent before is on screen then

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

overlay_wait() {
  _limit=$(( ${OVERLAY_TIMEOUT:-20} * 20 ))
  _i=0
  while ! overlay_after "$1" "$2" "$3" > /dev/null; do
    _i=$((_i + 1))
    if [ "$_i" -gt "$_limit" ]; then
      echo "overlay: no '$2 $3' in the trace" >&2
      return 1
    fi
    sleep 0.05
  done
  overlay_after "$1" "$2" "$3"
}

trace_wait() {
  _limit=$(( ${OVERLAY_TIMEOUT:-20} * 20 ))
  _i=0
  until tail -n +"$(($1 + 1))" "$TRACE" | cut -d' ' -f2- | grep -Eq "$2"; do
    _i=$((_i + 1))
    if [ "$_i" -gt "$_limit" ]; then
      echo "overlay: no '$2' in the trace" >&2
      return 1
    fi
    sleep 0.05
  done
}

settle() {
  _settled=$(overlay_mark)
  xdotool mousemove --window "$W" $(($1 + 1)) "$2" mousemove --window "$W" "$1" "$2"
  trace_wait "$_settled" "^pointer $1 $2\$"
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
  # shellcheck disable=SC2086
  xdotool mousemove --window "$W" $_at click 1
}
