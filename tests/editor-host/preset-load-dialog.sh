#!/bin/sh
# preset-load-dialog.sh EDITOR_HOST PLUGIN PREFIX X Y [OPTIONS...]: "Load..." from the presets menu (its button at X,Y
# of the editor), the file dialog answered by XTest as a user would (the first file of the user presets folder, then
# OK); OPTIONS (words without spaces) go to the editor host.
# Once with a factory preset there: the engine takes its values. Once with a file that is no preset: the error box
# is answered and the engine keeps its values. Dialogs and menus are pictured as PREFIX-{good,bad}-N.png.
set -eu
tool=$1 plugin=$2 prefix=$3 x=$4 y=$5
shift 5
extra="$*"
. "$(dirname "$0")/preset-home.sh"
# The presets menu with one user preset: "Factory Presets", the user preset, a separator, "Load...", 24 pixels a
# row below a top edge of 5.
run() {
  status=0
  out=$(HOME=$home XDG_DOCUMENTS_DIR=$home/Documents XDG_CONFIG_HOME=$home/.config "$tool" "$plugin" \
    --answer-dialogs "$prefix-$1" --idle 10 --click "$x" "$y" --menu-pick 40 74 --file-dialog-ok --timeout 60 $extra) || status=$?
  echo "$out"
  [ "$status" -eq 0 ] || exit "$status"
  changed=$(echo "$out" | sed -n 's/^parameters changed by the pick: \([0-9]*\)/\1/p')
}
cp "$factory" "$presets/Preset File.preset"
run good
[ "${changed:-0}" -gt 0 ] && echo "a chosen preset reaches the engine"
echo "not a preset" >"$presets/Preset File.preset"
run bad
echo "$out" | grep -q '^dialog: "Load Preset Error"' && [ "$changed" = 0 ] &&
  echo "an invalid preset is refused with a box, the engine keeps its values"
