#!/usr/bin/env bash
# Installs what the hand-run benchmarks need beyond the normal build: the LSP limiter that the
# side-by-side CPU comparison renders through, and the profilers used when a goal is missed.
# Not part of the normal install or of CI.
set -euo pipefail
PKGS=(lsp-plugins-lv2 libbenchmark-dev linux-perf valgrind)
source "$(dirname "${BASH_SOURCE[0]}")/apt-install.sh"
apt_install_missing "${PKGS[@]}"
