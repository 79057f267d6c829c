#!/bin/sh
# compare-builds.sh RENDER_A PLUGIN_A RENDER_B PLUGIN_B WAV_COMPARE [PRESETS]: two builds of one plug-in (e.g.
# 64-bit and 32-bit) read each other's state chunks and save them back byte for byte, save the same chunk for the
# same settings, and give the same output on the same input within 1e-6 of its peak; each factory preset in the
# folder PRESETS (which one build wrote for both) loads in both and is saved as the same chunk.
set -eu
render_a=$1 plugin_a=$2 render_b=$3 plugin_b=$4 compare=$5
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
settings="-p 3=0.9 -p 10=1 -p 5=0.3"

"$render_a" "$plugin_a" $settings --save-chunk "$d/a" >/dev/null
"$render_b" "$plugin_b" $settings --save-chunk "$d/b" >/dev/null
cmp "$d/a" "$d/b"
"$render_b" "$plugin_b" --chunk "$d/a" --save-chunk "$d/a-in-b" >/dev/null
cmp "$d/a" "$d/a-in-b"
"$render_a" "$plugin_a" --chunk "$d/b" --save-chunk "$d/b-in-a" >/dev/null
cmp "$d/b" "$d/b-in-a"

"$render_a" "$plugin_a" --chunk "$d/a" --noise 2 --block 512 -o "$d/a.wav" >/dev/null
"$render_b" "$plugin_b" --chunk "$d/a" --noise 2 --block 512 -o "$d/b.wav" >/dev/null
"$compare" "$d/a.wav" "$d/b.wav" 1e-6

if [ $# -ge 6 ]; then
  find "$6" -name '*.preset' >"$d/presets"
  [ "$(wc -l <"$d/presets")" -ge 6 ]
  while IFS= read -r preset; do
    "$render_a" "$plugin_a" --chunk "$preset" --save-chunk "$d/preset-a" >/dev/null
    "$render_b" "$plugin_b" --chunk "$preset" --save-chunk "$d/preset-b" >/dev/null
    cmp "$d/preset-a" "$d/preset-b"
  done <"$d/presets"
fi
