#!/usr/bin/env bash
# Builds the given targets in build/sanitize: one clang build with AddressSanitizer and
# UndefinedBehaviorSanitizer whose code also carries libFuzzer's coverage instrumentation, so the
# same objects serve the unit tests under the sanitizers and the libFuzzer targets.
#   tools/build-sanitized.sh halvessa_unit_tests halvessa_fuzz_targets
# -O1 with line tables only: the sanitizers' reports still name every file and line, and the build
# compiles and links in far less time than with full debug information at -O2.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${HALVESSA_SANITIZE_BUILD_DIR:-$root/build/sanitize}"
[ $# -gt 0 ] || { echo "usage: $0 TARGET..." >&2; exit 2; }
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Configured once (and again when this script changes); the build itself re-runs cmake when a
# CMake file changes.
if [ ! -f "$build/build.ninja" ] || [ "${BASH_SOURCE[0]}" -nt "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    -DHALVESSA_SANITIZE=address,undefined -DHALVESSA_BUILD_FUZZ=ON \
    -DHALVESSA_BUILD_PLUGIN=OFF -DHALVESSA_BUILD_TESTS=ON > /dev/null
fi
cmake --build "$build" -j "${HALVESSA_JOBS:-$(nproc)}" --target "$@"
