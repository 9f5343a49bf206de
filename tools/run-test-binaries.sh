#!/usr/bin/env bash
# Runs GoogleTest binaries of a build whole, a process each, several at once, each on a private
# display (tools/with-display.sh), and says which failed. For the sanitizer build: there every
# test process costs about half a second to start, which ctest's one process per test pays some
# two thousand times; whole binaries pay it once each. Every test leaves the process's shared
# state as it found it (tests/support/ProcessStateGuard), so a binary run whole is no weaker.
#   tools/run-test-binaries.sh build/sanitize halvessa_core_tests halvessa_dsp_tests ...
# A binary that runs longer than HALVESSA_BINARY_TIMEOUT seconds (default 3600) has failed.
set -uo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR BINARY..." >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift
jobs="${HALVESSA_JOBS:-$(nproc)}"
limit="${HALVESSA_BINARY_TIMEOUT:-3600}"
logs="$(mktemp -d /tmp/halvessa-binaries-XXXXXX)"
trap 'rm -rf "$logs"' EXIT

run_one() {
  local name="$1"
  if timeout "$limit" "$root/tools/with-display.sh" "$build/$name" --gtest_brief=1 > "$logs/$name.log" 2>&1; then
    echo "passed: $name ($(grep -Eo '[0-9]+ tests? from [0-9]+ test suites? ran' "$logs/$name.log" | head -n 1))"
  else
    echo "FAILED: $name"
    cat "$logs/$name.log"
    touch "$logs/$name.failed"
  fi
}
export -f run_one
export root build limit logs

printf '%s\n' "$@" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
failed=$(find "$logs" -name '*.failed' | wc -l)
echo "test binaries: $(( $# - failed )) passed, $failed failed"
[ "$failed" -eq 0 ]
