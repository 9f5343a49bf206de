#!/usr/bin/env bash
# Builds Halvessa and runs every test (unit, host-level and GUI tests) with ctest.
# HOME and the XDG folders point at a temporary folder for the whole run: the LV2 build step
# and the tests create processors, which write the Default preset into the bank.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${HALVESSA_BUILD_DIR:-$root/build/release}"
jobs="${HALVESSA_JOBS:-$(nproc)}"

bash "$root/tools/install-deps.sh"

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
scratch_home="$(mktemp -d /tmp/halvessa-home-XXXXXX)"
trap 'rm -rf "$scratch_home"' EXIT
export HOME="$scratch_home" XDG_CONFIG_HOME="$scratch_home/.config" XDG_DATA_HOME="$scratch_home/.local/share"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs"
# Only a GUI test that fails runs once more before it counts (tools/run-ctest.sh says why).
HALVESSA_JOBS="$jobs" "$root/tools/run-ctest.sh" "$build" "$@"
