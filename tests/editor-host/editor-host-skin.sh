#!/bin/sh
# editor-host-skin.sh PLUGIN EDITOR_HOST SKIN KNOB_STRIP INPUT [OPTIONS...]: the plug-in copied beside a data folder
# whose default skin is SKIN, its "dsp.input2" made "dsp.input" INPUT, with the knob strip as "knob.png"; its editor
# opened by the editor host with OPTIONS.
set -eu
plugin=$1 tool=$2 skin=$3 strip=$4 input=$5
shift 5
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
name=$(basename "$plugin" .so)
cp "$plugin" "$d/"
mkdir -p "$d/$name data/Skins"
sed "s/\"dsp\.input2\"/\"dsp.input$input\"/g" "$skin" >"$d/$name data/Skins/default.xml"
"$strip" "$d/$name data/Skins/knob.png"
"$tool" "$d/$name.so" "$@"
