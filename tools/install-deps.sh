#!/usr/bin/env bash
# Installs everything Halvessa needs to build, test and run on Debian 12.
# Idempotent: packages already present are left alone.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config ninja-build ccache python3 patch
  juce-modules-source
  libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev
  libxext-dev libxcomposite-dev libasound2-dev libjack-jackd2-dev libpng-dev libjpeg-dev libcurl4-openssl-dev
  libglib2.0-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-inter
  fonts-wqy-microhei fonts-dejavu-core
  xvfb xauth matchbox-window-manager x11-utils xdotool
  jalv jackd2 openbox
  clang libclang-rt-14-dev lld
  lv2-dev
)
source "$(dirname "${BASH_SOURCE[0]}")/apt-install.sh"
apt_install_missing "${PKGS[@]}"
