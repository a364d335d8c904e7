#!/bin/sh
# Runs a window or window-manager test (cmake/BloopTesting.cmake puts every
# one of them under it). Such a test skips, with status 77, when what it
# needs is not there: a display, a tool, a window manager that starts. On a
# developer's machine that is a skip; under CI=true it fails the run, saying
# so, as a CI run that skipped its windows would pass without having looked.
# Usage: no_skip_under_ci.sh COMMAND [ARGUMENT...]
"$@"
status=$?
if [ "$status" -eq 77 ] && [ "${CI:-}" = true ]; then
  reason="its reason is in the lines above"
  [ -n "${DISPLAY:-}" ] || reason="DISPLAY is not set"
  echo "FAIL: the test skipped ($reason); under CI=true a window or" \
    "window-manager test that skips fails the run"
  exit 1
fi
exit "$status"
