#!/bin/sh
# open-url.sh PLUGIN EDITOR_HOST URL OPENER [OPTIONS...]: the plug-in copied beside a data folder whose default skin
# is one button running the skin's "OpenUrl" function on URL; a stand-in "xdg-open" that runs OPENER (shell text)
# comes first on PATH. The editor host clicks the button, idles, then unloads the plug-in (--report-unload).
set -eu
plugin=$1 tool=$2 url=$3 opener=$4
shift 4
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
name=$(basename "$plugin" .so)
cp "$plugin" "$d/"
mkdir -p "$d/$name data/Skins" "$d/home" "$d/bin"
printf '#!/bin/sh\n%s\n' "$opener" >"$d/bin/xdg-open"
chmod +x "$d/bin/xdg-open"
cat >"$d/$name data/Skins/default.xml" <<SKIN
<?xml version="1.0" encoding="UTF-8"?>
<SKIN background_color="#202830" width="240" height="160">
  <MODEL>
    <FUNCTION_INVOKE_ACTION id="open" function="OpenUrl" arg_url="'$url'"/>
  </MODEL>
  <INVISIBLE_ACTION_BUTTON action="open" width="240" height="160"/>
</SKIN>
SKIN
PATH=$d/bin:$PATH HOME=$d/home XDG_DOCUMENTS_DIR=$d/home/Documents XDG_CONFIG_HOME=$d/home/.config \
  "$tool" "$d/$name.so" --answer-dialogs "$d/shot" --click 100 80 --report-unload "$@"
