#!/usr/bin/env bash
# What scripts/test and scripts/run print, checked on copies of the scripts
# (scripts/ of the source tree, the first argument) whose set-up is a
# stand-in, with stand-in cmake, ctest, clang-format and console first on
# PATH: nothing is built or tested for real.
#
# scripts/test: one line per step with its verdict, ctest's summary and its
# first FAIL! lines under a failed ctest run, every step's whole output in
# the log the line names, the closing line and the exit status.
# scripts/run: the build's progress on standard error (nothing for an
# up-to-date build), the build's lines in its log, the failure's tail, and
# the console's own output alone on standard output.
set -uo pipefail
scripts=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect NAME EXPECTED-TEXT ACTUAL-TEXT
expect() {
  if [ "$2" != "$3" ]; then
    fail "$1"
    diff -u <(printf '%s\n' "$2") <(printf '%s\n' "$3") | sed 's/^/    /'
  fi
}

# A tree holding a copy of scripts/ and a stand-in set-up.
top="$work/top"
mkdir -p "$top/scripts"
cp -a "$scripts/test" "$scripts/run" "$scripts/lib" "$top/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$top/scripts/setup"
chmod +x "$top/scripts/setup"

# Stand-ins, driven by FAKE_* variables.
bin="$work/bin"
mkdir -p "$bin"
cat >"$bin/cmake" <<'EOF'
#!/usr/bin/env bash
if [ "$1" = --build ]; then
  echo "cmake: a line on standard error" >&2
  cat "${FAKE_BUILD_OUTPUT:-/dev/null}"
  exit "${FAKE_BUILD_STATUS:-0}"
fi
# A configure makes its build folder.
while [ $# -gt 0 ]; do
  [ "$1" = -B ] && mkdir -p "$2"
  shift
done
echo "-- Configuring done"
EOF
# ctest prints the log named for the build folder it runs in.
cat >"$bin/ctest" <<'EOF'
#!/usr/bin/env bash
case "$PWD" in
  */build-asan) cat "$FAKE_CTEST_ASAN"; exit "${FAKE_CTEST_ASAN_STATUS:-0}" ;;
  *) cat "$FAKE_CTEST"; exit "${FAKE_CTEST_STATUS:-0}" ;;
esac
EOF
printf '#!/bin/sh\nexit 0\n' >"$bin/clang-format"
printf '#!/bin/sh\nexit 0\n' >"$bin/ansible-playbook"
chmod +x "$bin"/*
export PATH="$bin:$PATH"

# A ctest run with two failed tests, as ctest and QTest print it.
failing="$work/ctest-failing.out"
{
  echo "Test project $top/build"
  echo "      Start  1: tst_one"
  echo " 1/40 Test  #1: tst_one ..........................***Failed    0.10 sec"
  echo "********* Start testing of tst_One *********"
  echo "PASS   : tst_One::initTestCase()"
  echo "FAIL!  : tst_One::compares() Compared values are not the same"
  echo "   Actual   (a): 1"
  echo "   Expected (b): 2"
  echo "   Loc: [tst_one.cpp(12)]"
  echo "PASS   : tst_One::cleanupTestCase()"
  echo "FAIL!  : tst_Two::crashes() Received signal 11"
  echo "   Function time: 3ms"
  echo
  echo "95% tests passed, 2 tests failed out of 40"
  echo
  echo "Total Test time (real) =  10.00 sec"
  echo
  echo "The following tests FAILED:"
  printf '\t 12 - tst_one (Failed)\n'
  printf '\t 30 - tst_two (SEGFAULT)\n'
  echo "Errors while running CTest"
} >"$failing"
passing="$work/ctest-passing.out"
{
  echo "Test project $top/build"
  echo " 1/40 Test  #1: tst_one ..........................   Passed    0.10 sec"
  echo
  echo "100% tests passed, 0 tests failed out of 40"
} >"$passing"
# Many failures: only the first forty lines of them are shown.
many="$work/ctest-many.out"
for i in $(seq 1 30); do
  printf 'FAIL!  : tst_Many::case%s() wrong\n   Loc: [x]\n   more\n' "$i"
done >"$many"
echo "25% tests passed, 30 tests failed out of 40" >>"$many"

# --- scripts/test --------------------------------------------------------
build="$top/build"
logs="$build/test-logs"
run_test() {
  (cd "$work" && TESK_SKIP_PACKAGES=1 "$top/scripts/test" >"$work/out" 2>"$work/err")
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

# A failed ctest run in the plain build, a clean one under the sanitizers.
export FAKE_CTEST="$failing" FAKE_CTEST_STATUS=8 FAKE_CTEST_ASAN="$passing"
run_test
p='scripts/test:'
expect "scripts/test, failing tests: standard output" "$p setup ... ok
$p format ... ok
$p configure ... ok
$p build ... ok
$p tests ... FAILED (log: $logs/tests.log)
$p   95% tests passed, 2 tests failed out of 40
$p   	 12 - tst_one (Failed)
$p   	 30 - tst_two (SEGFAULT)
$p     FAIL!  : tst_One::compares() Compared values are not the same
$p        Actual   (a): 1
$p        Expected (b): 2
$p     --
$p     FAIL!  : tst_Two::crashes() Received signal 11
$p        Function time: 3ms
$p     
$p sanitizer-configure ... ok
$p sanitizer-build ... ok
$p sanitizer-tests ... ok
$p   100% tests passed, 0 tests failed out of 40" "$out"
expect "scripts/test, failing tests: standard error" "$p failed: tests (logs in $logs)" "$err"
expect "scripts/test, failing tests: exit status" 1 "$status"
# Every step's whole output is in the log the line names.
named_log=$(sed -n 's/^scripts\/test: tests \.\.\. FAILED (log: \(.*\))$/\1/p' "$work/out")
cmp -s "$named_log" "$failing" || fail "the tests' log is not ctest's whole output: $named_log"
for step in setup format configure build sanitizer-configure sanitizer-build sanitizer-tests; do
  [ -f "$logs/$step.log" ] || fail "no log of the step $step in $logs"
done
grep -qx -- "-- Configuring done" "$logs/sanitizer-configure.log" || fail "the sanitizer configure's log"
cmp -s "$logs/sanitizer-tests.log" "$passing" || fail "the sanitizer tests' log is not ctest's whole output"
case "$out$err" in *PASS*|*"Total Test time"*|*"standard error"*) fail "a step's own lines reach the terminal" ;; esac
grep -qx "cmake: a line on standard error" "$logs/build.log" || fail "the build's standard error is not in its log"

# Every step passes.
export FAKE_CTEST="$passing" FAKE_CTEST_STATUS=0
run_test
expect "scripts/test, all passing: last line" "$p every step passed (logs in $logs)" "$(tail -n 1 "$work/out")"
expect "scripts/test, all passing: standard error" "" "$err"
expect "scripts/test, all passing: exit status" 0 "$status"

# Only the first forty lines of many failures, and a failure under the
# sanitizers.
export FAKE_CTEST="$many" FAKE_CTEST_STATUS=8 FAKE_CTEST_ASAN="$failing" FAKE_CTEST_ASAN_STATUS=8
run_test
shown=$(sed -n '/^scripts\/test: tests \.\.\. FAILED/,/sanitizer-configure/p' "$work/out" | grep -c "^$p     ")
expect "scripts/test, many failures: lines of them shown" 40 "$shown"
grep -qx "$p     FAIL!  : tst_Many::case1() wrong" "$work/out" || fail "the first failure is not shown"
grep -qx "$p sanitizer-tests ... FAILED (log: $logs/sanitizer-tests.log)" "$work/out" \
  || fail "the failed sanitizer run has no verdict line"
expect "scripts/test, both failing: standard error" "$p failed: tests sanitizer-tests (logs in $logs)" "$err"
expect "scripts/test, both failing: exit status" 1 "$status"

# A failed build ends the run at once.
export FAKE_CTEST="$passing" FAKE_CTEST_STATUS=0 FAKE_CTEST_ASAN="$passing" FAKE_CTEST_ASAN_STATUS=0
echo "error: the build broke" >"$work/build-broken.out"
FAKE_BUILD_OUTPUT="$work/build-broken.out" FAKE_BUILD_STATUS=2 run_test
expect "scripts/test, failed build: last line" "$p build ... FAILED (log: $logs/build.log)" "$(tail -n 1 "$work/out")"
expect "scripts/test, failed build: exit status" 1 "$status"
grep -qx "error: the build broke" "$logs/build.log" || fail "the build's output is not in its log"

# --- scripts/run ---------------------------------------------------------
rbuild="$work/run-build"
mkdir -p "$rbuild/bin" "$work/copy"
touch "$rbuild/CMakeCache.txt"
cat >"$rbuild/bin/tesk-console" <<'EOF'
#!/usr/bin/env bash
echo "console: $*"
EOF
chmod +x "$rbuild/bin/tesk-console"
export TESK_BUILD="$rbuild" TESK_SAMPLE_COPY="$work/copy"
run_console() {
  "$top/scripts/run" tree >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}
r='scripts/run:'

{
  echo "[  3%] Building CXX object a.o"
  echo "[  7%] Building CXX object b.o"
  echo "[ 12%] Linking CXX static library libb.a"
  echo "[ 12%] Built target b"
  echo "[ 55%] Building CXX object c.o"
  echo "[100%] Linking CXX executable tesk-console"
  echo "[100%] Built target tesk-console"
} >"$work/build.out"
FAKE_BUILD_OUTPUT="$work/build.out" run_console
expect "scripts/run, building: standard error" "$r building (the first build takes a few minutes; log: $rbuild/run-build.log)
$r built 3%
$r built 12%
$r built 55%
$r built 100%
$r build done" "$err"
expect "scripts/run, building: standard output" "console: --root $work/copy tree" "$out"
expect "scripts/run, building: exit status" 0 "$status"
grep -qx "\[ 55%\] Building CXX object c.o" "$rbuild/run-build.log" || fail "the build's lines are not in its log"

echo "[100%] Built target tesk-console" >"$work/build-uptodate.out"
FAKE_BUILD_OUTPUT="$work/build-uptodate.out" run_console
expect "scripts/run, up to date: standard error" "" "$err"
grep -qx "cmake: a line on standard error" "$rbuild/run-build.log" || fail "the build's standard error is not in its log"
expect "scripts/run, up to date: standard output" "console: --root $work/copy tree" "$out"

printf '[ 40%%] Building CXX object d.o\nd.cpp:1: error: it broke\n' >"$work/build-failing.out"
FAKE_BUILD_OUTPUT="$work/build-failing.out" FAKE_BUILD_STATUS=2 run_console
expect "scripts/run, failed build: exit status" 1 "$status"
expect "scripts/run, failed build: standard output" "" "$out"
grep -qx "$r built 40%" <<<"$err" || fail "no progress before the failure"
grep -qx "d.cpp:1: error: it broke" <<<"$err" || fail "the failure's tail is not shown"
expect "scripts/run, failed build: last line" "$r the build failed (the whole log: $rbuild/run-build.log)" \
  "$(tail -n 1 <<<"$err")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "every check passed"
