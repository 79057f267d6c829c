#!/bin/sh
# gui-threads.sh PLUGIN EDITOR_HOST SECONDS: the plug-in copied beside a data folder of two skins (the default one;
# "warn.xml", whose parse warning raises a box), two instances' editors opened and closed over and over, each on a
# host thread of its own, for SECONDS, the first one's states naming "warn.xml", a worker loading states into both.
set -eu
plugin=$1 tool=$2 seconds=$3
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
name=$(basename "$plugin" .so)
skins="$d/$name data/Skins"
mkdir -p "$skins" "$d/config"
p="max='100' persistent='true'"
printf '%s' "<SKIN width='200' height='100'><PARAM id='k' $p/><STRING id='t' persistent='true'/></SKIN>" \
  >"$skins/default.xml"
printf '%s' "<SKIN width='210' height='100'><SCRIPT src='none.js'/><PARAM id='k' $p/></SKIN>" >"$skins/warn.xml"
cp "$plugin" "$d/"
# Under ThreadSanitizer: the stage's suppressions and this run's own (a later option wins).
here=$(cd "$(dirname "$0")" && pwd)
cat "$here/../../tools/tsan-suppressions.txt" "$here/gui-threads-tsan.txt" >"$d/tsan-suppressions.txt"
TSAN_OPTIONS="${TSAN_OPTIONS:-} suppressions=$d/tsan-suppressions.txt" XDG_CONFIG_HOME="$d/config" "$tool" "$d/$name.so" --gui-threads "$seconds" --gui-threads-skin Skins/warn.xml \
  --timeout $((seconds + 60))
