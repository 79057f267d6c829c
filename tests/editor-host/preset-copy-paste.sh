#!/bin/sh
# preset-copy-paste.sh EDITOR_HOST FROM TO PREFIX FROM_BUTTON TO_BUTTON: two plug-ins in one host, FROM's parameters
# set away from their defaults; in FROM's editor an XTest click on its presets button and on "Copy", in TO's on its
# presets button and on "Paste" (the menus pictured as PREFIX-menu-N.png). Then the parameters both have are
# compared: "pasted" when TO changed and took every value of FROM, "kept" when TO kept all its own.
set -eu
tool=$1 from=$2 to=$3 prefix=$4 fromX=$5 fromY=$6 toX=$7 toY=$8
# A home of its own: no user preset shifts the menu's rows.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# The presets menu: "Factory Presets", a separator, "Load...", "Save As...", a separator, then
# "Copy" and "Paste", 24 pixels each below a top edge of 5.
copy=107 paste=131
status=0
out=$(HOME=$home XDG_DOCUMENTS_DIR=$home/Documents XDG_CONFIG_HOME=$home/.config "$tool" "$from" --second "$to" \
  --param 1=0.7 --param 5=0.3 --answer-dialogs "$prefix" --idle 10 \
  --click "$fromX" "$fromY" --menu-pick 40 "$copy" --click-second "$toX" "$toY" 40 "$paste" --timeout 60) || status=$?
echo "$out"
[ "$status" -eq 0 ] || exit "$status"
shared=$(echo "$out" | sed -n 's/^parameters of both instances: \([0-9]*\), equal: .*/\1/p')
equal=$(echo "$out" | sed -n 's/^parameters of both instances: [0-9]*, equal: \([0-9]*\)/\1/p')
changed=$(echo "$out" | sed -n 's/^second instance: \([0-9]*\) parameters changed/\1/p')
if [ "${changed:-0}" -gt 0 ] && [ "${shared:-0}" -gt 1 ] && [ "$shared" = "$equal" ]; then
  echo "pasted: the second instance's parameters are the first's"
elif [ "$changed" = 0 ]; then
  echo "kept: the second instance's parameters are its own"
fi
