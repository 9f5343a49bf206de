#!/usr/bin/env bash
# Renders the same material through two builds of halvessa_render and compares them sample by
# sample, over a table of settings that between them reach every stage of the signal path: both
# OS modes at 44.1, 48 and 96 kHz, Link at 50 % and 0 %, Hammer, the sidechain high-pass,
# Mix with Match, and a block size off the 32-sample grid. A change meant to leave the sound
# alone shows 0 differing samples in every row.
#
# Rows marked "restored" compare NEW_RENDER with itself instead: the settings handed over as a
# session restored after preparing (as a host opening a project does) against the same settings
# made before preparing. They must match whatever the change.
#
#   bench/render-compare.sh REFERENCE_RENDER NEW_RENDER [WAVDIFF] [SECONDS]
#
# REFERENCE_RENDER and NEW_RENDER are halvessa_render executables (keep a copy of the old build's
# before rebuilding); WAVDIFF defaults to the halvessa_wavdiff next to NEW_RENDER. The material
# (SECONDS long, 30 by default) and the renders go to a temporary folder that is removed again.
# Renders run three at a time. The LSB column gives the largest difference in units of the last
# place of a float at the sample's magnitude (1 = the smallest change a float render can show).
set -euo pipefail

if [[ $# -lt 2 ]]; then
    sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
fi
reference="$(realpath "$1")"
candidate="$(realpath "$2")"
wavdiff="$(realpath "${3:-$(dirname "$candidate")/halvessa_wavdiff}")"
seconds="${4:-30}"

work="$(mktemp -d /tmp/halvessa-render-compare-XXXXXX)"
trap 'rm -rf "$work"' EXIT
# The renderer creates a processor, which writes its Default preset and settings: keep them here.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"

# Material: noise bursts over a low tone, the channels out of step and at different levels (so
# Link matters), a slow swell from -40 dB to full scale (so the curve is crossed both ways and
# the quiet shortcuts are taken), and two seconds of digital silence in the middle.
make_material() {
    python3 - "$1" "$2" "$seconds" <<'EOF'
import math, random, struct, sys, wave
path, rate, seconds = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
rng = random.Random(2026)
total = int(rate * seconds)
silence_from, silence_to = total // 2, total // 2 + 2 * rate
frames = bytearray()
for i in range(total):
    t = i / rate
    swell = 10 ** ((-40 + 40 * (0.5 - 0.5 * math.cos(2 * math.pi * t / 12))) / 20)
    tone = 0.25 * math.sin(2 * math.pi * 110 * t)
    left = swell * (0.9 * math.exp(-18 * math.fmod(t, 0.25)) * (2 * rng.random() - 1) + tone)
    right = 0.6 * swell * (0.9 * math.exp(-18 * math.fmod(t + 0.125, 0.25)) * (2 * rng.random() - 1) + tone)
    if silence_from <= i < silence_to:
        left = right = 0.0
    frames += struct.pack('<hh', int(max(-1, min(1, left)) * 32767), int(max(-1, min(1, right)) * 32767))
with wave.open(path, 'wb') as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(bytes(frames))
EOF
}

for rate in 44100 48000 96000; do
    make_material "$work/in-$rate.wav" "$rate" &
done
wait

# name | rate | block | settings [| restored]
cases=(
    "HD 44.1 kHz|44100|512|OS Mode=HD"
    "HD 48 kHz|48000|512|OS Mode=HD"
    "HD 96 kHz|96000|512|OS Mode=HD"
    "ECO 44.1 kHz|44100|512|OS Mode=ECO"
    "ECO 48 kHz|48000|512|OS Mode=ECO"
    "ECO 96 kHz|96000|512|OS Mode=ECO"
    "HD Link 50 %|48000|512|OS Mode=HD;Link=50"
    "ECO Link 0 %|48000|512|OS Mode=ECO;Link=0"
    "HD Hammer|48000|512|OS Mode=HD;Hammer SW=ON"
    "HD sidechain HPF 130 Hz|48000|512|OS Mode=HD;Sc/HPF=130"
    "ECO Mix 50 % + Match|44100|512|OS Mode=ECO;Mix=50;Match=1"
    "HD block 97|48000|97|OS Mode=HD;Hammer SW=ON;Link=50"
    "HD restored after preparing|48000|512|OS Mode=HD;Ratio=20:1;Mix=30;Phase Flip=1;IN=6;Link=50;Hammer SW=ON;Sc/HPF=130|restored"
)

render_case() {
    local index="$1" exe="$2" tag="$3"
    IFS='|' read -r _ rate block settings mode <<< "${cases[$index]}"
    IFS=';' read -r -a assignments <<< "$settings"
    local restore=()
    [[ "$mode" == restored && "$tag" == new ]] && restore=(--restore)
    "$exe" "$work/in-$rate.wav" "$work/$tag-$index.wav" "${assignments[@]}" \
        --block "$block" --float --repeatable "${restore[@]}" > "$work/$tag-$index.log" 2>&1 \
        || { echo "render $tag $index failed:"; cat "$work/$tag-$index.log"; return 1; }
}
export -f render_case
export work
export CASES_SERIALISED="$(printf '%s\n' "${cases[@]}")"

jobs=()
for i in "${!cases[@]}"; do
    if [[ "${cases[$i]}" == *"|restored" ]]; then
        jobs+=("$i $candidate ref" "$i $candidate new") # NEW_RENDER alone: set before, restored after
    else
        jobs+=("$i $reference ref" "$i $candidate new")
    fi
done
printf '%s\n' "${jobs[@]}" | xargs -P 3 -L 1 bash -c '
    mapfile -t cases <<< "$CASES_SERIALISED"
    render_case "$0" "$1" "$2"'

# The largest difference in units of the last place of a float at that sample's magnitude (so 1
# is the smallest change a float render can show), over the samples at or above -144.5 dBFS (one
# float LSB at full scale): below it, decaying filter tails of 1e-30 and less differ by many of
# their own tiny units, which no one hears. Read straight from the two float WAV files.
largest_lsb() {
    python3 - "$1" "$2" <<'EOF'
import array, struct, sys
def samples(path, kind):
    data = open(path, 'rb').read()
    at = 12
    while at + 8 <= len(data):
        chunk, size = data[at:at + 4], struct.unpack('<I', data[at + 4:at + 8])[0]
        if chunk == b'data':
            values = array.array(kind)
            values.frombytes(data[at + 8:at + 8 + size])
            return values
        at += 8 + size + (size & 1)
    sys.exit('no data in ' + path)
def ordered(b):  # float bit patterns onto a line where neighbouring floats are 1 apart
    return b if b >= 0 else -(b & 0x7fffffff)
floor = 2.0 ** -24
a, b = samples(sys.argv[1], 'i'), samples(sys.argv[2], 'i')
fa, fb = samples(sys.argv[1], 'f'), samples(sys.argv[2], 'f')
print(max((abs(ordered(x) - ordered(y)) for x, y, u, v in zip(a, b, fa, fb)
           if x != y and max(abs(u), abs(v)) >= floor), default=0))
EOF
}

printf '%-28s %-5s %s\n' "render" "LSB" "difference"
status=0
for i in "${!cases[@]}"; do
    IFS='|' read -r name _ <<< "${cases[$i]}"
    result="$("$wavdiff" "$work/ref-$i.wav" "$work/new-$i.wav")" || status=1
    printf '%-28s %-5s %s\n' "$name" "$(largest_lsb "$work/ref-$i.wav" "$work/new-$i.wav")" "$result"
done
exit $status
