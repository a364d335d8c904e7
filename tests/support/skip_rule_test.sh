#!/bin/sh
# The rule that a window test which skips fails under CI=true, on both of
# its sides: the wrapper of window scripts and the hook linked into window
# test programs. Without CI=true (or with another value) a skip stays a skip;
# with it, the run fails and says why the test skipped, and a test program
# no longer prints the marker that ctest would count as a skip.
# Usage: skip_rule_test.sh <tests/support/no_skip_under_ci.sh> <bin/skip_probe>
wrapper="$1"
probe="$2"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# CI value ("-" for unset), the script's status, the status and words expected.
while read -r ci given expected words; do
  if [ "$ci" = - ]; then
    env -u CI sh "$wrapper" sh -c "echo 'needs a tool'; exit $given" > "$T/out" 2>&1
  else
    env CI="$ci" sh "$wrapper" sh -c "echo 'needs a tool'; exit $given" > "$T/out" 2>&1
  fi
  status=$?
  [ "$status" -eq "$expected" ] || fail "script, CI=$ci, status $given: $status, not $expected"
  if [ "$words" != - ]; then
    grep -q "$words" "$T/out" || fail "script, CI=$ci, status $given, said: $(cat "$T/out")"
  fi
done <<TABLE
- 77 77 -
false 77 77 -
true 77 1 under CI=true
true 0 0 -
true 3 3 -
TABLE

env -u CI "$probe" > "$T/out" 2>&1 || fail "probe without CI failed: $(cat "$T/out")"
grep -q '^\[  SKIPPED \] SkipProbe.Skips' "$T/out" || fail "probe without CI did not skip"

CI=true "$probe" > "$T/out" 2>&1 && fail "probe under CI=true passed: $(cat "$T/out")"
grep -q "skipped (the probe's own reason); under CI=true" "$T/out" ||
  fail "probe under CI=true did not say why: $(cat "$T/out")"
grep -q '\[  SKIPPED \]' "$T/out" && fail "probe under CI=true still printed the skip marker"
grep -q '^\[       OK \] SkipProbe.Passes' "$T/out" || fail "the passing case did not pass"

[ "$failures" -eq 0 ] || exit 1
echo "skip rule: ok"
