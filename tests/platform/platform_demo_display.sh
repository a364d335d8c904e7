#!/bin/sh
# The platform layer under X, through the demo: the size commands of its
# "Window" menu, the window's properties and position, the alert box, the
# clipboard, the captured pointer and the file chooser.
# Usage: platform_demo_display.sh <path to bin/platform-demo>
demo="$1"
[ -n "$DISPLAY" ] || { echo "no DISPLAY"; exit 77; }
for tool in xdotool xwininfo xprop xclip timeout; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool"; exit 77; }
done

work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null; rm -rf "$work"; keys_check || exit 1' EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/out" ] && tail -5 "$work/out"
  [ -f "$TRACE" ] && cut -d" " -f2- "$TRACE" | tail -10
  # What the screen showed, for whoever reads the failure.
  if [ -n "$BLOOP_TEST_OUTPUT" ] && im_have import; then
    im_import -window root "$BLOOP_TEST_OUTPUT/platform_demo_failure.png" 2>/dev/null
  fi
  exit 1
}

# The program's trace says when it has shown a frame, where the bar's titles
# and items are and what the file panel saw; every wait is on it or on the
# window's own state, never on a fixed delay.
. "${BLOOP_SOURCE_DIR:-.}/tests/support/overlay.sh"
TRACE="$work/trace"
keys_mark

start() {
  # The window of the last run may still be listed until the server has
  # seen its client go; a search then would find that one.
  i=0
  while xdotool search --name '^Bloopland platform demo$' > /dev/null 2>&1; do
    i=$((i + 1))
    [ $i -le 400 ] || fail "the last demo window stays"
    sleep 0.05
  done
  : > "$TRACE"
  BLOOPLAND_TRACE_FD=3 "$demo" "$@" > "$work/out" 2> "$work/err" 3> "$TRACE" &
  pid=$!
  find_window
  # Mapped is not yet listening: it is once its first frame is shown.
  overlay_until 0 "^frame$" || fail "the demo never showed a frame"
}
find_window() {
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Bloopland platform demo$' | head -1)
  [ -n "$win" ] || fail "no demo window"
  W=$win
}
stop() {
  kill "$pid" 2>/dev/null
  _stopped=0
  wait_exit "$pid" "the demo after SIGTERM" || _stopped=$?
  pid=""
  [ "$_stopped" -ne 124 ] || fail "the demo outlived SIGTERM"
}
size() { xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
place() { xwininfo -id "$win" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x "," y}'; }
wait_for() {
  i=0
  while ! grep -aq "$1" "$work/out" && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
  grep -aq "$1" "$work/out" || fail "no '$1' in the demo's output"
}
# Chooses ITEM of MENU from the in-window bar; then waits for the frame
# after it, so that what the item did is on screen.
choose() {
  pick "$1" "$2" || fail "could not choose $1, $2"
  overlay_until "$OVERLAY_PICKED" "^frame$" || fail "no frame after $1, $2"
}
wait_size() {
  i=0
  while [ "$(size)" != "$1" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
  [ "$(size)" = "$1" ] || fail "size is $(size), expected $1"
}
wait_place() {
  i=0
  while [ "$(place)" != "$1" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
  [ "$(place)" = "$1" ] || fail "placed at $(place), expected $1"
}
check_properties() {
  xprop -id "$win" WM_NAME | grep -q '"Bloopland platform demo"' || fail "WM_NAME lost: $(xprop -id "$win" WM_NAME)"
  hints=$(xprop -id "$win" WM_NORMAL_HINTS)
  echo "$hints" | grep -q 'minimum size: 800 by 600' || fail "no minimum size: $hints"
  ratio=$(echo "$hints" | sed -n 's/.*minimum aspect ratio: \([0-9]*\)\/\([0-9]*\).*/\1 \2/p')
  [ -n "$ratio" ] && [ $(( $(echo $ratio | cut -d' ' -f1) * 3 )) -eq $(( $(echo $ratio | cut -d' ' -f2) * 4 )) ] ||
    fail "aspect not 4:3: $hints"
}

# ---- sizes from the menu, properties after each -------------------------------------------
start
wait_size 800x600
check_properties
root=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
# Without a window manager the whole screen is usable: a size the screen
# does not hold becomes the largest 4:3 window it does.
fitted() {
  echo "$root" | awk -Fx -v pw="$1" -v ph="$2" '{
    w = pw
    h = ph
    if ($1 < pw || $2 < ph) {
      w = int($2 * 4 / 3); if ($1 < w) w = $1; w = int(w / 4) * 4
      if (w > pw) w = pw
      if (w < 800) w = 800
      h = w / 4 * 3; if (h < 600) h = 600
    }
    print w "x" h }'
}
choose Window "Reset to Medium Size"; find_window; wait_size "$(fitted 1040 780)"; check_properties
choose Window "Reset to Large Size"; find_window; wait_size "$(fitted 1280 960)"; check_properties
choose Window "Reset to Small Size"; find_window; wait_size 800x600; check_properties
# A new window: the first frame after the choice is drawn in it.
choose Window "Set to Full Screen"; find_window; wait_size "$root"
wait_place "0,0"
xprop -id "$win" WM_NAME | grep -q '"Bloopland platform demo"' || fail "WM_NAME lost in full screen"
stop

# ---- position ---------------------------------------------------------------------------------
start --position 100 40
wait_place "100,40"
stop
start --position 5000 5000
wait_place "0,0"
stop

# ---- chooser: a typed path and Return ---------------------------------------------------------
echo data > "$work/picked.txt"
start
from=$(overlay_mark)
pick Dialogs "Open..." || fail "could not choose Open..."
overlay_until "$from" "^chooser open$" || fail "the panel did not open"
# The pointer rests on the window, which so has the keyboard.
chooser_type "$work/picked.txt" || fail "the panel did not take the path"
chooser_return "^chooser chosen$" || fail "Return did not choose"
wait_for "^chosen $work/picked.txt\$"
[ "$(grep -ac '^chosen ' "$work/out")" -eq 1 ] || fail "more than one panel answered"
stop

# ---- capture: the pointer stays inside ------------------------------------------------------
start --capture
from=$(overlay_mark)
# A step, not a jump: a hidden, held pointer on the compatibility library is in
# relative mode, which takes no motion from a jump.
xdotool mousemove_relative -- 5000 5000
# The move is seen (and the pointer held) by the frame that traces it.
overlay_until "$from" "^pointer " || fail "the move was not seen"
eval "$(xdotool getmouselocation --shell)"
geometry=$(xwininfo -id "$win" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
set -- $geometry
[ "$X" -ge "$1" ] && [ "$X" -lt $(($1 + $3)) ] && [ "$Y" -ge "$2" ] && [ "$Y" -lt $(($2 + $4)) ] ||
  fail "pointer escaped to $X,$Y (window $geometry)"
stop

# ---- clipboard --------------------------------------------------------------------------------
# xclip stays in the foreground (-quiet) so that it can be stopped and ended;
# it owns the selection once xclip -o reads its text back.
owns() {
  i=0
  until [ "$(timeout 2 xclip -o -selection clipboard 2> /dev/null | od -An -tx1 | tr -d ' \n')" = "$1" ]; do
    i=$((i + 1))
    [ $i -le 200 ] || fail "xclip never owned the clipboard"
    sleep 0.05
  done
}
printf 'Ab\303\251' | xclip -quiet -selection clipboard > /dev/null 2>&1 & owner=$!
owns 4162c3a9
got=$("$demo" --clipboard | od -An -tx1 | tr -d ' \n')
kill "$owner" 2>/dev/null; wait_exit "$owner" "xclip after SIGTERM" > /dev/null 2>&1
[ "$got" = "4162c3a9" ] || fail "clipboard text changed: $got"
printf 'x' | xclip -quiet -selection clipboard > /dev/null 2>&1 & owner=$!
owns 78
kill -STOP "$owner"
t0=$(date +%s%N)
text=$("$demo" --clipboard)
t1=$(date +%s%N)
kill -CONT "$owner"; kill "$owner" 2>/dev/null; wait_exit "$owner" "xclip after SIGTERM" > /dev/null 2>&1
[ -z "$text" ] || fail "a silent owner gave '$text'"
ms=$(( (t1 - t0) / 1000000 ))
[ "$ms" -ge 400 ] && [ "$ms" -lt 3000 ] || fail "a silent owner took $ms ms"
# With no owner left, "" at once.
t0=$(date +%s%N)
text=$("$demo" --clipboard)
t1=$(date +%s%N)
[ -z "$text" ] || fail "no owner gave '$text'"
[ $(( (t1 - t0) / 1000000 )) -lt 400 ] || fail "no owner was not answered at once"

# ---- alert: no resources, the window, Return -------------------------------------------------
mkdir "$work/alone" "$work/alone/bin"
cp "$demo" "$work/alone/bin/"
BLOOPLAND_ALERTS= "$work/alone/bin/platform-demo" 2> "$work/alert.err" & pid=$!
alert=$(timeout 20 xdotool search --sync --name '^Missing data file$' | head -1)
[ -n "$alert" ] || fail "no alert window"
xprop -id "$alert" _NET_WM_NAME | grep -q '"Missing data file"' || fail "no _NET_WM_NAME"
# The game window's class, so that a desktop groups the two.
xprop -id "$alert" WM_CLASS | grep -q '= "bloopland", "bloopland"$' ||
  fail "alert class: $(xprop -id "$alert" WM_CLASS)"
# A bare server shows no title bar: the title is drawn in the box, above a
# rule across it, the text below. Each dark row as "y left right count".
if im_have import convert; then
  ink() {
    im_convert "$work/alert.png" -colorspace gray -threshold 50% txt:- |
      awk -F'[,: ]+' 'NR > 1 && /#000000|black/ {
          if (!($2 in l) || $1 < l[$2]) l[$2] = $1
          if ($1 > r[$2]) r[$2] = $1
          n[$2]++
        }
        END { for (y in n) print y, l[y], r[y], n[y] }' | sort -n
  }
  i=0
  until im_import -window "$alert" "$work/alert.png" 2>/dev/null &&
    [ "$(ink | awk '$4 > 250' | wc -l)" -gt 0 ]; do
    i=$((i + 1))
    [ $i -le 200 ] || fail "the alert never showed its rule"
    sleep 0.05
  done
  [ -n "$BLOOP_TEST_OUTPUT" ] && cp "$work/alert.png" "$BLOOP_TEST_OUTPUT/alert_title.png"
  rule=$(ink | awk '$4 > 250 { print $1; exit }')
  # "Missing data file" is 17 characters of "fixed", in bold one pixel wider.
  title=$(ink | awk -v rule="$rule" '$1 < rule { if (l == "" || $2 < l) l = $2; if ($3 > r) r = $3 }
    END { print r - l + 1 }')
  [ "$title" -ge 90 ] && [ "$title" -le 120 ] || fail "the title above the rule is $title pixels wide"
  ink | awk -v rule="$rule" '$1 > rule + 4 && $4 > 50' | grep -q . || fail "no text below the rule"
fi
# The box goes at the press, before xdotool sends the release.
key_to "$alert" Return
status=0
wait_exit "$pid" "the demo after Return in its alert" || status=$?
pid=""
[ "$status" -eq 1 ] || fail "exit status $status after the alert"
grep -q '^Missing data file: The application could not find a required file' "$work/alert.err" ||
  fail "stderr: $(cat "$work/alert.err")"
for mode in stderr nodisplay; do
  t0=$(date +%s)
  if [ $mode = stderr ]; then
    BLOOPLAND_ALERTS=stderr timeout 10 "$work/alone/bin/platform-demo" 2> /dev/null
  else
    env -u DISPLAY BLOOPLAND_ALERTS= timeout 10 "$work/alone/bin/platform-demo" 2> /dev/null
  fi
  status=$?
  [ "$status" -eq 1 ] || fail "$mode: exit status $status"
  [ $(( $(date +%s) - t0 )) -lt 5 ] || fail "$mode: did not return at once"
done
echo "platform demo checks passed"
