#!/bin/sh
# analyzer-off.sh PLUGIN EDITOR_HOST GRAPH_TRACE PREFIX X Y W H SKIP CLICKS [HOST_OPTIONS...]: the factory editor with
# noise playing and every band flat, its graph (X, Y, W by H) compared with the panel's art, leaving out the rows in
# SKIP (a list: the grid's edges and the flat response). CLICKS ("X,Y X,Y ..."), when not empty, are XTest clicks on
# the analyzer buttons after the first picture (PREFIX-on.png), which must show a spectrum; the picture after them
# (PREFIX-off.png) is compared again. HOST_OPTIONS go to the editor host (for example the host's own
# "--param Analysis=0" before the editor opens).
set -eu
plugin=$1 tool=$2 trace=$3 prefix=$4 x=$5 y=$6 w=$7 h=$8 skip=$9 clicks=${10}
shift 10
art="$(dirname "$plugin")/$(basename "$plugin" .so) data/Skins/Art/panel_$(basename "$plugin" .so | sed 's/^TovraEQ//' | tr 'A-Z' 'a-z').png"
steps=""
for click in $clicks; do steps="$steps --hand-click $(echo "$click" | tr ',' ' ')"; done
# shellcheck disable=SC2086
"$tool" "$plugin" --idle 60 "$@" --shot "$prefix-on.png" $steps --rest 600 --shot "$prefix-off.png" --timeout 60
# shellcheck disable=SC2086
[ -z "$clicks" ] || echo "analyzer on: $("$trace" "$prefix-on.png" "$art" "$x" "$y" "$w" "$h" $skip | tail -n 1)"
# shellcheck disable=SC2086
echo "analyzer off: $("$trace" "$prefix-off.png" "$art" "$x" "$y" "$w" "$h" $skip | tail -n 1)"
