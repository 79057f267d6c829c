#!/bin/sh
# state-orders.sh PLUGIN EDITOR_HOST ORDER [OPTIONS...]: the plug-in copied beside a data folder of three skins with
# persistent values (the default one: "k" and "t"; "warn.xml": "k", "p" and a parse warning that raises a box;
# "other.xml": "j" and the collection "n"), its editor opened by the editor host, which runs the host order ORDER.
set -eu
plugin=$1 tool=$2 order=$3
shift 3
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
name=$(basename "$plugin" .so)
skins="$d/$name data/Skins"
mkdir -p "$skins" "$d/config"
p="max='100' persistent='true'"
printf '%s' "<SKIN width='200' height='100'><PARAM id='k' $p/><STRING id='t' persistent='true'/></SKIN>" \
  >"$skins/default.xml"
printf '%s' "<SKIN width='210' height='100'><SCRIPT src='none.js'/><PARAM id='k' $p/><PARAM id='p' $p/></SKIN>" \
  >"$skins/warn.xml"
printf '%s' "<SKIN width='220' height='100'><PARAM id='j' $p/>" \
  "<COLLECTION id='n' count='1' persistent='true'><PARAM id='\$item_id\$.v'/></COLLECTION></SKIN>" \
  >"$skins/other.xml"
cp "$plugin" "$d/"
XDG_CONFIG_HOME="$d/config" "$tool" "$d/$name.so" --no-audio --idle 5 --state-order "$order" "$@"
