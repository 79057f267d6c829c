#!/bin/sh
# presets-menu.sh PLUGIN EDITOR_HOST PREFIX X Y: an XTest click at X,Y of the plug-in's editor (its presets button)
# opens the presets menu; the pointer rests on the first item of each menu, so "Factory Presets" and its first folder
# open too, and the editor with the menus open is pictured as PREFIX-menu-N.png. The menus' rows, 24 pixels each
# within 10 of frame, are counted against the data folder's presets tree.
set -eu
plugin=$1 tool=$2 prefix=$3 x=$4 y=$5
presets="$(dirname "$plugin")/$(basename "$plugin" .so) data/Presets"
out=$("$tool" "$plugin" --answer-dialogs "$prefix" --idle 10 --click "$x" "$y" --timeout 60)
echo "$out"
rows() { echo "$out" | sed -n "s/^menu: [0-9]*x\([0-9]*\) .*/\1/p" | sed -n "${1}p" | awk '{ print ($1 - 10) / 24 }'; }
top=$(find "$presets" -mindepth 1 -maxdepth 1 \( -type d -o -name '*.preset' \) | wc -l)
verdict() { [ "$1" = "$2" ] && echo agree || echo disagree; }
echo "factory presets menu: $(rows 2) entries, the presets folder: $top: $(verdict "$(rows 2)" "$top")"
first=$(rows 3)
match=none
for folder in "$presets"/*/; do
  n=$(find "$folder" -mindepth 1 -maxdepth 1 \( -type d -o -name '*.preset' \) | wc -l)
  [ "$n" -eq "$first" ] && match=$(basename "$folder")
done
echo "first folder's menu: $first entries, a folder of as many: $match"
[ "$match" != none ] && [ "$(rows 2)" = "$top" ] && echo "the menus agree with the presets tree"
