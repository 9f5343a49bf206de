#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each
# for a while, starting from its committed seed corpus under tests/fuzz/corpus/<name>.
#   tools/run-fuzz.sh                 # every target for 30 s (what CI runs)
#   tools/run-fuzz.sh 3600            # every target for an hour
#   tools/run-fuzz.sh 600 session_state
# New inputs go to a scratch corpus, never into the committed one; a crash leaves its input in
# build/fuzz/findings/<name>/ and fails the script.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
shift || true
build="${HALVESSA_FUZZ_BUILD_DIR:-$root/build/fuzz}"
jobs="${HALVESSA_JOBS:-$(nproc)}"

scratch_home="$(mktemp -d /tmp/halvessa-fuzz-home-XXXXXX)"
trap 'rm -rf "$scratch_home"' EXIT
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export HOME="$scratch_home" XDG_CONFIG_HOME="$scratch_home/.config" XDG_DATA_HOME="$scratch_home/.local/share"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DHALVESSA_BUILD_FUZZ=ON -DHALVESSA_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target halvessa_fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for name in "${targets[@]}"; do
  seeds="$root/tests/fuzz/corpus/$name"
  work="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$work" "$findings"
  dict=()
  [ -f "$root/tests/fuzz/$name.dict" ] && dict=(-dict="$root/tests/fuzz/$name.dict")
  echo "== fuzz_$name for ${seconds} s"
  "$build/fuzz_$name" "$work" "$seeds" "${dict[@]}" -max_total_time="$seconds" -max_len=70000 \
      -timeout=10 -rss_limit_mb=4096 -artifact_prefix="$findings/" -print_final_stats=1 || status=1
done
exit $status
