#!/usr/bin/env bash
# Compares the CPU of two builds of Halvessa in alternating rounds: each round runs one build's
# halvessa_cpucompare for one run, then the other's (the order swaps from round to round), so a
# machine that gets busier or quieter moves both builds alike. Each run measures against the LSP
# limiter in its own process, so the ratios of the two builds can be set side by side.
#
#   tools/cpucompare/compare-builds.sh BUILD_A BUILD_B [ROUNDS]
#
# BUILD_A and BUILD_B are build folders holding halvessa_cpucompare and its Halvessa_artefacts
# (configured with -DHALVESSA_BUILD_BENCH=ON). ROUNDS defaults to 9.
set -euo pipefail

if [[ $# -lt 2 ]]; then
    sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
builds=("$(realpath "$1")" "$(realpath "$2")")
rounds="${3:-9}"

work="$(mktemp -d /tmp/halvessa-compare-builds-XXXXXX)"
trap 'rm -rf "$work"' EXIT
# Loading the plug-in creates a processor, which writes its Default preset and settings.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

for ((r = 0; r < rounds; ++r)); do
    for step in 0 1; do
        b=$(( (step + r) % 2 ))
        "${builds[$b]}/halvessa_cpucompare" --runs 1 > "$work/run-$r-$b.txt"
    done
done

# One line per build: the median and range over the rounds of HD and ECO against LSP x8 (2L),
# and of silence against loud.
summarise() {
    python3 - "$work" "$rounds" "$1" "$2" <<'PY'
import re, statistics, sys
work, rounds, index, name = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
found = {'HD': [], 'ECO': [], 'HD silence': [], 'ECO silence': []}
for r in range(rounds):
    text = open(f'{work}/run-{r}-{index}.txt').read()
    m = re.search(r'against LSP Full x8\(2L\): HD ([0-9.]+)x.*ECO ([0-9.]+)x', text)
    found['HD'].append(float(m.group(1)))
    found['ECO'].append(float(m.group(2)))
    for mode in ('HD', 'ECO'):
        s = re.search(rf'Halvessa {mode} silence/loud ([0-9.]+)x', text)
        found[f'{mode} silence'].append(float(s.group(1)))
print(f'{name}: ' + ', '.join(f'{k} {statistics.median(v):.2f}x ({min(v):.2f}-{max(v):.2f})' for k, v in found.items()))
PY
}
echo "$rounds alternating rounds, against LSP Limiter Stereo Full x8(2L), median (range):"
summarise 0 "A $1"
summarise 1 "B $2"
