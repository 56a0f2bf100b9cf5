# The steps of scripts/test and what the terminal shows of them: one line
# per step with its verdict, the whole output of each step in a log of its
# own, ctest's summary and first failures, and the closing line. Sourced;
# the caller sets $logs (the folder of the logs, made here) first.
#
#   step NAME COMMAND [ARGS]  runs the command into $logs/NAME.log, prints
#                             "scripts/test: NAME ... ok" or "... FAILED (log:
#                             PATH)", and returns the command's success; a
#                             failed step is kept in $failed
#   verdicts NAME             prints what ctest said in the log of step NAME
#   finish                    prints the closing line; returns 1 when a step
#                             failed

mkdir -p "$logs"
failed=()

step() {
  local name=$1
  shift
  local log="$logs/$name.log"
  printf 'scripts/test: %s ... ' "$name"
  if "$@" >"$log" 2>&1; then
    echo "ok"
    return 0
  fi
  echo "FAILED (log: $log)"
  failed+=("$name")
  return 1
}

# What ctest said in the end: the share that passed and the tests that
# failed.
verdicts() {
  grep -E '^[0-9]+% tests passed|^[[:space:]]+[0-9]+ - ' "$logs/$1.log" | sed 's/^/scripts\/test:   /' || true
  # The first failures themselves, so that a run whose logs are gone still
  # tells what failed and where.
  grep -E -A2 '^FAIL!|^[^ ]*: runtime error:|^==[0-9]+==ERROR' "$logs/$1.log" | head -n 40 \
    | cut -c1-400 | sed 's/^/scripts\/test:     /' || true
}

finish() {
  if [ ${#failed[@]} -ne 0 ]; then
    echo "scripts/test: failed: ${failed[*]} (logs in $logs)" >&2
    return 1
  fi
  echo "scripts/test: every step passed (logs in $logs)"
}
