#!/usr/bin/env bash
# Runs a build's tests with ctest, each part under a private display (tools/with-display.sh):
#  - every test but the GUI tests, once: a test that fails has failed;
#  - the GUI tests (label gui) at the same time on a display of their own, one at a time, and a
#    GUI test that fails runs once more before it counts: they drive a real X server and window
#    manager with pointer and key events, whose timing varies on a loaded machine. A real fault
#    fails both runs.
# Exits non-zero when either part fails. Extra arguments go to both ctest runs (e.g. -L editor,
# -R Browser); the jobs come from HALVESSA_JOBS (default: all cores).
#   tools/run-ctest.sh build/release [ctest arguments...]
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [ctest arguments...]" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
jobs="${HALVESSA_JOBS:-$(nproc)}"
logs="$(mktemp -d /tmp/halvessa-ctest-XXXXXX)"
gui_pid=""
cleanup() { [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null; rm -rf "$logs"; }
trap cleanup EXIT

echo "== GUI tests (label gui) run meanwhile on a display of their own; their output follows the other tests'"
"$root/tools/with-display.sh" ctest --test-dir "$build" --output-on-failure -L gui --repeat until-pass:2 "$@" \
  > "$logs/gui.log" 2>&1 &
gui_pid=$!

echo "== every test but the GUI tests, each run once"
"$root/tools/with-display.sh" ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE gui "$@" 2>&1 | tee "$logs/rest.log"
rest_status=${PIPESTATUS[0]}

wait "$gui_pid"
gui_status=$?
gui_pid=""
echo "== GUI tests (a failing one runs once more)"
cat "$logs/gui.log"

# One line for the whole run: both parts' counts.
count() { sed -nE "s/.*tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\\$1/p" "$logs/rest.log" "$logs/gui.log" | awk '{ s += $1 } END { print s + 0 }'; }
failed=$(count 1)
total=$(count 2)
echo "ctest: $(( total - failed )) passed, $failed failed"
[ "$rest_status" -eq 0 ] && [ "$gui_status" -eq 0 ]
