#!/usr/bin/env bash
# Redraws the editor's embedded images (resources/images) and the pictures of them in the
# README (docs/images) with tools/artgen, then re-runs cmake so the binary data picks up the
# files. The output is deterministic: unchanged art gives byte-identical PNGs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${HALVESSA_BUILD_DIR:-$root/build/release}"
jobs="${HALVESSA_JOBS:-$(nproc)}"

# The build may construct the processor (LV2 step); keep it away from the real user's files.
scratch_home="$(mktemp -d /tmp/halvessa-home-XXXXXX)"
trap 'rm -rf "$scratch_home"' EXIT
export HOME="$scratch_home" XDG_CONFIG_HOME="$scratch_home/.config" XDG_DATA_HOME="$scratch_home/.local/share"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs" --target halvessa_artgen
rm -f "$root"/resources/images/*.png "$root"/resources/images/*.frames
"$build/halvessa_artgen" "$root/resources/images" "$root/docs/images"
cmake -S "$root" -B "$build"
