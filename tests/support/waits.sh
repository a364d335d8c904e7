# shellcheck shell=sh
# Bounded waits for the scripts, so that a program that stops answering
# fails its test at once, saying what it waited for, instead of holding it
# until CTest's limit. WAIT_LIMIT is the bound in seconds (OVERLAY_TIMEOUT or
# 20 unless set); it only ends a failing run.
#
#   wait_exit PID WHAT  waits for the script's child PID to end and returns
#                       its exit status; when it has not ended within the
#                       bound, kills it, says "WHAT: still running after N s"
#                       on stderr and returns 124
#   bounded CMD...      runs CMD (an xdotool --sync, say) under the bound;
#                       its status, 124 when it ran out

_waits_limit() {
  echo "${WAIT_LIMIT:-${OVERLAY_TIMEOUT:-20}}"
}

wait_exit() {
  _we_tries=$(( $(_waits_limit) * 20 ))
  while kill -0 "$1" 2>/dev/null; do
    _we_tries=$((_we_tries - 1))
    if [ "$_we_tries" -lt 0 ]; then
      kill -KILL "$1" 2>/dev/null
      wait "$1" 2>/dev/null
      echo "$2: still running after $(_waits_limit) s" >&2
      return 124
    fi
    sleep 0.05
  done
  wait "$1"
}

bounded() {
  timeout "$(_waits_limit)" "$@"
}
