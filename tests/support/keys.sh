# shellcheck shell=sh
# Keys for the scripts, so that none is left held on the X server the tests
# share. xdotool sends a key to a named window through the server (XTEST)
# while that window has the input focus, and as a plain event to it
# otherwise, and it decides again for every press and every release. When
# the press itself takes the window away (a program quitting on Ctrl+Q, an
# alert closing on Return), the releases go as plain events to a window
# that is gone, and the server holds the keys down until someone releases
# them: it repeats a held key into whichever window has the focus, and SDL2
# takes a held modifier for part of every later key, so the next test's
# typing is lost under sdl12-compat.
#
#   key_to WIN KEY...  sends each KEY (xdotool's names: ctrl+q, Return) to
#                      window WIN, then releases through the server whatever
#                      the presses may have left held (a release of a key
#                      that is up changes nothing and reaches no window)
#   keys_held [DISPLAY]
#                      the keys the server of DISPLAY (the script's own unless
#                      given) holds down, "KEYCODE KEYSYM" a line; false when
#                      there is no server to ask
#   keys_mark          remembers which keys the script's server holds now
#   keys_check         when keys_mark could ask that server: says which keys
#                      it holds now that it did not then, and returns 1 if any

key_to() {
  _kt_window=$1
  shift
  xdotool key --window "$_kt_window" "$@"
  _kt_status=$?
  xdotool keyup "$@"
  return $_kt_status
}

keys_held() {
  DISPLAY=${1:-${DISPLAY:-}} python3 "${BLOOP_SOURCE_DIR:-.}/tests/support/keys_held.py"
}

# The server is remembered too: a script may point DISPLAY at another later.
keys_mark() {
  KEYS_MARKED=""
  KEYS_DISPLAY=${DISPLAY:-}
  _km_held=$(keys_held "$KEYS_DISPLAY") || return 0
  KEYS_MARKED="held:$_km_held"
}

keys_check() {
  [ -n "${KEYS_MARKED:-}" ] || return 0
  _kc_held=$(keys_held "$KEYS_DISPLAY") || return 0
  _kc_left=$(printf '%s\n' "$_kc_held" | while read -r _kc_line; do
    [ -n "$_kc_line" ] || continue
    printf '%s\n' "${KEYS_MARKED#held:}" | grep -qxF "$_kc_line" || printf ' %s' "$_kc_line"
  done)
  [ -z "$_kc_left" ] && return 0
  echo "FAIL: the script leaves keys held on the X server:$_kc_left"
  return 1
}
