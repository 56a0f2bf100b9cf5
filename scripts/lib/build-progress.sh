# How far a build got, for scripts/run. Sourced.
#
#   COMMAND | progress LOG
#
# reads a CMake build's output and prints, only when something is built, a
# first line naming LOG (where the caller keeps the build's own lines), a
# line for every tenth of the build and a last line when the output ends.
# An up-to-date build prints nothing.
progress() {
  awk -v logfile="$1" '
    /^\[ *[0-9]+%\] (Building|Linking) / {
      match($0, /[0-9]+%/)
      percent = substr($0, RSTART, RLENGTH - 1) + 0
      if (!started) {
        print "scripts/run: building (the first build takes a few minutes; log: " logfile ")"
        started = 1
      }
      if (percent >= next_step) {
        print "scripts/run: built " percent "%"
        next_step = percent - percent % 10 + 10
      }
      fflush()
    }
    END { if (started) print "scripts/run: build done" }'
}
