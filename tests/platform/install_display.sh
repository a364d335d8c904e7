#!/bin/sh
# The game installed into a temporary prefix, as a desktop finds it: the
# desktop entry and the AppStream metadata pass their validators, the manual
# page reads without warnings, the icons are there at every size, and the game
# started from <prefix>/bin/bloopland reaches its main menu from the installed
# resources with its icon on the window. Waits on the game's timing trace.
# Usage: install_display.sh <build folder> <cmake>
build="$1"
cmake="$2"
[ -n "$DISPLAY" ] || { echo "no DISPLAY"; exit 77; }
. "${BLOOP_SOURCE_DIR:-.}/tests/support/magick.sh"
. "${BLOOP_SOURCE_DIR:-.}/tests/support/waits.sh"
for tool in desktop-file-validate appstreamcli xdotool xprop timeout; do
  command -v "$tool" >/dev/null 2>&1 || { echo "no $tool (tools/setup.sh installs it)"; exit 77; }
done
im_have identify || { echo "no identify (tools/setup.sh installs ImageMagick)"; exit 77; }

work=$(mktemp -d)
pid=""
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" > "$work/install.txt" 2>&1 ||
  fail "install: $(tail -3 "$work/install.txt")"

share="$prefix/share"
entry="$share/applications/bloopland.desktop"
metainfo="$share/metainfo/bloopland.metainfo.xml"
manual="$share/man/man6/bloopland.6"
# The renderer's helper lives beside the game's own program.
for file in "$prefix/bin/bloopland" "$prefix/lib/bloopland/bin/bloopland-gl-check" "$entry" \
  "$metainfo" "$manual"; do
  [ -e "$file" ] || fail "not installed: ${file#"$prefix"/}"
done

# The validators say nothing at all about a sound file.
said=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate: $said"
# A build given no home page's address has none, and AppStream 1.0 warns of
# that (0.16 knows no such check): only that one warning is let pass, and
# only by a validator that knows its name.
homepage=
said=$(appstreamcli validate --no-net --override=url-homepage-missing=info "$metainfo" 2>&1)
case $said in
  *"url-homepage-missing' is not recognized"*) ;;
  *) homepage=--override=url-homepage-missing=info ;;
esac
grep -q '<url type="homepage">' "$metainfo" && homepage=
said=$(appstreamcli validate --no-net $homepage "$metainfo" 2>&1) || fail "appstreamcli: $said"
# A build given a home page and a screenshot lists them; that form passes
# with nothing let pass.
sed -e 's#^  <launchable#  <url type="homepage">https://example.org/</url>\n  <launchable#' \
    -e 's#^  <content_rating#  <screenshots>\n    <screenshot type="default">\n      <caption>The main menu</caption>\n      <image>https://example.org/main-menu.png</image>\n    </screenshot>\n  </screenshots>\n  <content_rating#' \
  "$metainfo" > "$work/full.metainfo.xml"
grep -q '<screenshot ' "$work/full.metainfo.xml" || fail "no screenshot put into the copy"
grep -q '<url type="homepage">' "$work/full.metainfo.xml" || fail "no home page put into the copy"
said=$(appstreamcli validate --no-net "$work/full.metainfo.xml" 2>&1) ||
  fail "appstreamcli with a home page and a screenshot: $said"
if command -v man >/dev/null 2>&1; then
  said=$(man --warnings -l "$manual" 2>&1 >/dev/null)
  [ -z "$said" ] || fail "man: $said"
fi

# The entry names what is installed.
grep -qx 'Exec=bloopland' "$entry" || fail "Exec: $(grep Exec "$entry")"
grep -qx 'Icon=bloopland' "$entry" || fail "Icon: $(grep Icon "$entry")"
grep -qx 'Categories=Game;LogicGame;' "$entry" || fail "Categories: $(grep Categories "$entry")"
for size in 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/bloopland.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(im_identify -format '%wx%h' "$icon")" = "${size}x${size}" ] ||
    fail "the ${size}x${size} icon is $(im_identify -format '%wx%h' "$icon")"
done

# Started from the prefix, away from the build: it must find the installed
# resources and reach the main menu (screen 2).
trace="$work/trace.txt"
: > "$trace"
(cd "$work" && BLOOPLAND_TRACE_FD=3 exec "$prefix/bin/bloopland" 3>>"$trace") > "$work/out" 2>&1 &
pid=$!
i=0
while ! grep -q " present 2$" "$trace" && kill -0 "$pid" 2>/dev/null && [ $i -lt 300 ]; do
  sleep 0.1
  i=$((i + 1))
done
grep -q " present 2$" "$trace" || fail "the installed game never showed its menu: $(tail -3 "$work/out")"

# The installed game's own window, asked for again while the search has no
# answer: xdotool ends with an X error when a window it walks (an earlier
# test's, being taken down) goes away under it.
i=0
until win=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Bloopland$' 2> /dev/null |
  head -1) && [ -n "$win" ]; do
  i=$((i + 1))
  [ $i -le 200 ] || fail "no window titled Bloopland"
  sleep 0.05
done
hints=$(xprop -id "$win" WM_HINTS _NET_WM_ICON 2>&1)
echo "$hints" | grep -q -e 'bitmap id # to use for icon' -e '^_NET_WM_ICON(CARDINAL)' ||
  fail "no icon on the window: $hints"

kill -TERM "$pid"
status=0
wait_exit "$pid" "the installed game after SIGTERM" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "exit status $status after SIGTERM"
echo "ok"
