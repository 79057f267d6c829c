#!/bin/sh
# preset-unreadable.sh EDITOR_HOST PLUGIN PREFIX PRESETS_X PRESETS_Y PREVIOUS_X PREVIOUS_Y KNOB_X KNOB_Y: a user preset
# that cannot be read (empty, cut short, another program's document) picked from the presets menu (its button at
# PRESETS_X,PRESETS_Y), with the previous-preset button, or through "Load...", after a drag of the knob at KNOB_X,KNOB_Y
# changed a setting. Each shows the error box, and the plug-in's state after it (settings, program name, modified mark)
# is, byte for byte, the state of the same drag without the pick. Dialogs are pictured as PREFIX-CASE-N.png.
set -eu
tool=$1 plugin=$2 prefix=$3 px=$4 py=$5 bx=$6 by=$7 kx=$8 ky=$9
. "$(dirname "$0")/preset-home.sh"
run() {
  name=$1
  shift
  status=0
  out=$(HOME=$home XDG_DOCUMENTS_DIR=$home/Documents XDG_CONFIG_HOME=$home/.config "$tool" "$plugin" \
    --answer-dialogs "$prefix-$name" --idle 10 --drag "$kx" "$ky" -10 --timeout 60 --save-chunk "$home/$name.chunk" \
    "$@") || status=$?
  echo "$out"
  [ "$status" -eq 0 ] || exit "$status"
}
: >"$presets/Bad.preset"
run before
grep -q 'changedSincePresetLoaded="1"' "$home/before.chunk" && echo "the drag raised the modified mark"
# The presets menu with one user preset: "Factory Presets", the user preset, a separator, "Load...", 24 pixels a row
# below a top edge of 5. Previous from no preset selected goes to the last one, the user preset.
for kind in empty short foreign; do
  case $kind in
  empty) : >"$presets/Bad.preset" ;;
  short) head -c 300 "$factory" >"$presets/Bad.preset" ;;
  foreign) printf '<?xml version="1.0" ?>\n<GlobalSettings version="3" />\n' >"$presets/Bad.preset" ;;
  esac
  for way in menu previous load; do
    case $way in
    menu) run "$kind-$way" --click "$px" "$py" --menu-pick 40 41 ;;
    previous) run "$kind-$way" --hand-click "$bx" "$by" ;;
    load) run "$kind-$way" --click "$px" "$py" --menu-pick 40 74 --file-dialog-ok ;;
    esac
    boxes=$(echo "$out" | grep -c '^dialog: "Load Preset Error"' || true)
    if cmp -s "$home/before.chunk" "$home/$kind-$way.chunk"; then same=yes; else same=no; fi
    echo "$kind preset by $way: error boxes $boxes, state as before byte for byte: $same"
  done
done
