#!/usr/bin/env bash
# Installs what the hand-run benchmarks need beyond the normal build: the LSP limiter that the
# side-by-side CPU comparison renders through, and the profilers used when a goal is missed.
# Not part of the normal install or of CI.
set -euo pipefail
PKGS=(lsp-plugins-lv2 libbenchmark-dev linux-perf valgrind)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
