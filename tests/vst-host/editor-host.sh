#!/bin/sh
# editor-host.sh PLUGIN EDITOR_HOST SKIN PNG: the plug-in copied beside a data folder whose default skin is SKIN,
# its editor opened by the editor host in a window of its own: the picture written to PNG, 20 close/open cycles.
set -eu
plugin=$1 tool=$2 skin=$3 png=$4
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
name=$(basename "$plugin" .so)
cp "$plugin" "$d/"
mkdir -p "$d/$name data/Skins"
cp "$skin" "$d/$name data/Skins/default.xml"
"$tool" "$d/$name.so" --png "$png" --cycles 20 --idle 20 --expect-colour 3366cc --max-growth 1024
