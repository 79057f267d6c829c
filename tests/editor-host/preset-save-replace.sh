#!/bin/sh
# preset-save-replace.sh EDITOR_HOST PLUGIN PREFIX X Y: "Save As..." from the presets menu (its button at X,Y of the
# editor) over the one user preset there, the file dialog answered by XTest as a user would (the first file of its
# list, then OK), and the question that follows answered both ways; the file's bytes are compared each time.
# Dialogs are pictured as PREFIX-CASE-N.png.
set -eu
tool=$1 plugin=$2 prefix=$3 x=$4 y=$5
. "$(dirname "$0")/preset-home.sh"
cp "$factory" "$home/old.preset"
# The presets menu with one user preset: "Factory Presets", the user preset, a separator, "Load...", "Save As...",
# 24 pixels a row below a top edge of 5. The band moved first makes what is saved differ from what was there.
run() {
  name=$1
  shift
  rm -f "$presets"/*
  cp "$home/old.preset" "$presets/$file"
  status=0
  # With a limit no file the host writes grows past it: with the signal ignored a write fails as on a full disk,
  # root or not.
  out=$(HOME=$home XDG_DOCUMENTS_DIR=$home/Documents XDG_CONFIG_HOME=$home/.config sh -c \
    'trap "" XFSZ; [ "$0" = none ] || ulimit -f "$0"; exec "$@"' "${limit:-none}" "$tool" "$plugin" \
    --answer-dialogs "$prefix-$name" --param 2=0.9 --idle 10 --click "$x" "$y" --menu-pick 40 98 --file-dialog-ok \
    --timeout 60 "$@") || status=$?
  echo "$out"
  [ "$status" -eq 0 ] || exit "$status"
  if cmp -s "$home/old.preset" "$presets/$file"; then kept=yes; else kept=no; fi
  left=$(ls -A "$presets" | tr '\n' ' ')
  echo "$name: $file kept byte for byte: $kept; in the folder: $left"
}
file="Warm.preset"
run cancel --box-escape --chunk-has 'progName="Default Settings"'
run replace --chunk-has 'progName="Warm"'
grep -q 'progName="Warm"' "$presets/Warm.preset" && grep -q 'p2="' "$presets/Warm.preset" &&
  echo "replace: the file holds the settings under its own name"
file="Default.preset"
run default-cancel --box-escape
run default-replace
# A full disk: no file grows past 512 bytes. The save fails and says so; the file that was there stays whole.
file="Warm.preset"
limit=1 run full --chunk-has 'progName="Default Settings"'
