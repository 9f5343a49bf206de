#!/usr/bin/env bash
# Runs a build's tests with ctest under a private display (tools/with-display.sh), in two parts:
#  - every test but the GUI tests, once, in parallel: a test that fails has failed;
#  - then the GUI tests (label gui), one at a time on each of a few displays of their own: they
#    drive a real X server and window manager with pointer and key events, whose timing varies on
#    a loaded machine, so a GUI test that fails runs once more before it counts. A real fault
#    fails both runs.
# Exits non-zero when either part fails. Extra arguments go to both ctest runs; a part they leave
# no test in is not run. ctest sees the unit test executables as parts ("halvessa_bank_tests
# part 3 of 8"), the GUI and host tests one by one, so:
#   tools/run-ctest.sh build/release -L bank        a folder's suite (its label)
#   tools/run-ctest.sh build/release -L gui         only the GUI tests
#   tools/run-ctest.sh build/release -R Browser     GUI and host tests by name
# and unit tests by name run from their executable:
#   tools/with-display.sh build/release/halvessa_bank_tests --gtest_filter='*Browser*'
# The jobs come from HALVESSA_JOBS (default: all cores).
#   tools/run-ctest.sh BUILD_DIR [ctest arguments...]
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [ctest arguments...]   (e.g. $0 build/release -L bank)" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)" || exit 2
shift
jobs="${HALVESSA_JOBS:-$(nproc)}"
logs="$(mktemp -d /tmp/halvessa-ctest-XXXXXX)"
trap 'rm -rf "$logs"' EXIT

# Whether the filters select any test: ctest -N lists without running (and starts no display).
selects_tests() { ! ctest --test-dir "$build" -N "$@" 2>/dev/null | grep -q "^Total Tests: 0$"; }

rest_status=0
if selects_tests -LE gui "$@"; then
  echo "== every test but the GUI tests, each run once"
  "$root/tools/with-display.sh" ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE gui "$@" 2>&1 | tee "$logs/rest.log"
  rest_status=${PIPESTATUS[0]}
else
  echo "== no test but GUI tests asked for"
fi

# The GUI tests spend most of their time waiting for the X server, the window manager and their
# own timers: they run in HALVESSA_GUI_DISPLAYS groups at once (default 2; every other test to
# each), each group one test at a time on a display, window manager and pointer of its own.
# ctest keeps its logs (Testing/Temporary: LastTest.log with every test's output, the checkpoint
# and the failed list) in the folder it runs from, which two ctest processes must not share:
# each group runs from a folder of its own, BUILD_DIR/gui-display-N, that names the build's tests
# (subdirs), so its Testing/Temporary/LastTest.log holds that display's tests whole.
gui_status=0
if selects_tests -L gui "$@"; then
  groups="${HALVESSA_GUI_DISPLAYS:-2}"
  echo "== GUI tests, one at a time on each of $groups displays (a failing one runs once more)"
  pids=()
  for group in $(seq 1 "$groups"); do
    display_dir="$build/gui-display-$group"
    mkdir -p "$display_dir"
    printf 'subdirs("%s")\n' "$build" > "$display_dir/CTestTestfile.cmake"
    "$root/tools/with-display.sh" ctest --test-dir "$display_dir" --output-on-failure -L gui -I "$group,,$groups" \
      --repeat until-pass:2 "$@" > "$logs/gui-$group.log" 2>&1 &
    pids+=($!)
  done
  for group in $(seq 1 "$groups"); do
    wait "${pids[$(( group - 1 ))]}" || gui_status=1
    echo "-- display $group of $groups (every test's output: $build/gui-display-$group/Testing/Temporary/LastTest.log)"
    cat "$logs/gui-$group.log"
  done
else
  echo "== no GUI test asked for"
fi

# One line for the whole run: both parts' counts, and by name every GUI test that passed only
# when it ran again, so a test that fails now and then shows in every summary it spoils.
count() { cat "$logs"/*.log 2>/dev/null | sed -nE "s/.*tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\\$1/p" | awk '{ s += $1 } END { print s + 0 }'; }
failed=$(count 1)
total=$(count 2)
# ctest numbers each test's first run ("3/40 Test #7: name ...") and not its repeat
# ("    Test #7: name ..."): a repeat that passed is a test that needed its second run.
# A parameterised test's name goes on with "  # GetParam() = ..." before the dots.
second_runs=$(cat "$logs"/gui-*.log 2>/dev/null | sed -nE 's/^ +Test +#[0-9]+: (.*[^ ]) \.+ +Passed.*/\1/p' | sed -E 's/  # GetParam\(\) = .*//' \
  | sort -u | paste -sd, - | sed 's/,/, /g')
if [ -n "$second_runs" ]; then
  echo "ctest: $(( total - failed )) passed, $failed failed; passed only on their second run: $second_runs"
else
  echo "ctest: $(( total - failed )) passed, $failed failed; none needed a second run"
fi
[ "$rest_status" -eq 0 ] && [ "$gui_status" -eq 0 ]
