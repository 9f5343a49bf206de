#!/usr/bin/env bash
# Fresh Debian 12 machine to running plug-in: installs the dependencies, builds Halvessa,
# installs the VST3 to ~/.vst3 and the LV2 to ~/.lv2, and starts the standalone app.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target Halvessa_VST3 Halvessa_LV2 Halvessa_Standalone
artefacts="$build/Halvessa_artefacts/Release"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
rm -rf "$HOME/.vst3/Halvessa.vst3" "$HOME/.lv2/Halvessa.lv2"
cp -r "$artefacts/VST3/Halvessa.vst3" "$HOME/.vst3/"
cp -r "$artefacts/LV2/Halvessa.lv2" "$HOME/.lv2/"
echo "Installed $HOME/.vst3/Halvessa.vst3 and $HOME/.lv2/Halvessa.lv2"
exec "$artefacts/Standalone/Halvessa"
