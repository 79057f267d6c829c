#!/bin/sh
# copy-then-exit.sh PLUGIN EDITOR_HOST [OPTIONS...]: the plug-in copied beside a data folder whose default skin holds
# a 3D view (a GL context on the library's X connection) and a text under a button that opens the presets menu; the
# editor host clicks the button, picks "Copy" (the clipboard then keeps the connection past the editor's window),
# closes and unloads the plug-in and exits. The exit status is the host's.
set -eu
plugin=$1 tool=$2
shift 2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
name=$(basename "$plugin" .so)
cp "$plugin" "$d/"
mkdir -p "$d/$name data/Skins" "$d/home"
cat >"$d/$name data/Skins/default.xml" <<'SKIN'
<?xml version="1.0" encoding="UTF-8"?>
<SKIN background_color="#202830" width="240" height="160">
  <COLUMN>
    <INVISIBLE_ACTION_BUTTON action="OpenPresetsMenu" width="240" height="40"/>
    <TEXT value="Presets" width="240" height="20" text_color="#E0E6EC"/>
    <VIEW_3D id="view" width="220" height="110" transform.rx="-60" transform.rz="30" transform.tz="-3">
      <GRID_3D x_param_info_id="dsp.input2.info" y_param_info_id="dsp.input2.info" z_param_info_id="dsp.input2.info"
               x_positions_count="5" y_positions_count="5" z_positions_count="3"/>
    </VIEW_3D>
  </COLUMN>
</SKIN>
SKIN
# Without factory presets the menu is "(None)", a separator, "Load...", "Save As...", a separator, "Copy".
HOME=$d/home XDG_DOCUMENTS_DIR=$d/home/Documents XDG_CONFIG_HOME=$d/home/.config \
  "$tool" "$d/$name.so" --answer-dialogs "$d/shot" --idle 10 --click 20 20 --menu-pick 40 107 --report-unload "$@"
