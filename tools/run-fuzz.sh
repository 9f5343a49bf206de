#!/usr/bin/env bash
# Builds one libFuzzer target with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build/sanitize (tools/build-sanitized.sh: the build the unit tests run under the sanitizers
# too) and runs it on its seed corpus for the given number of seconds.
#   tools/run-fuzz.sh PresetReader 600
# TARGET names tests/fuzz/<TARGET>Fuzz.cpp; its seeds are tests/fuzz/corpus/<target_in_snake_case>/.
# New inputs the run finds go to build/sanitize/corpus/<target>/ (the committed seeds stay as
# they are); crashes and slow inputs go to build/sanitize/artifacts/<target>/.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 TARGET SECONDS   (e.g. $0 PresetReader 30)" >&2
  exit 2
fi
target="$1"
seconds="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${HALVESSA_SANITIZE_BUILD_DIR:-$root/build/sanitize}"
snake="$(printf '%s' "$target" | sed -E 's/([a-z0-9])([A-Z])/\1_\2/g' | tr 'A-Z' 'a-z')"
seeds="$root/tests/fuzz/corpus/$snake"
[ -f "$root/tests/fuzz/${target}Fuzz.cpp" ] || { echo "no tests/fuzz/${target}Fuzz.cpp" >&2; exit 2; }
[ -d "$seeds" ] || { echo "no seed corpus $seeds" >&2; exit 2; }

# One build at a time in the folder: .ci/run runs two targets at once.
mkdir -p "$build"
HALVESSA_SANITIZE_BUILD_DIR="$build" flock "$build/.halvessa-build-lock" "$root/tools/build-sanitized.sh" "${target}Fuzz"

work="$build/corpus/$snake"
artifacts="$build/artifacts/$snake"
mkdir -p "$work" "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# -timeout: an input that takes more than 10 s (a parser that never ends) is a finding too.
dict=()
[ -f "$root/tests/fuzz/${target}Fuzz.dict" ] && dict=(-dict="$root/tests/fuzz/${target}Fuzz.dict")
# tests/fuzz/<TARGET>Fuzz.options: libFuzzer flags of the target's own, one a line ('#' starts
# a comment); they come last, so they override the ones above.
options=()
[ -f "$root/tests/fuzz/${target}Fuzz.options" ] && mapfile -t options < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$root/tests/fuzz/${target}Fuzz.options")
"$build/${target}Fuzz" "$work" "$seeds" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
  -artifact_prefix="$artifacts/" -print_final_stats=1 "${options[@]}"
