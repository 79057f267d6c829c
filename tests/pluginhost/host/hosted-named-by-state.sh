#!/bin/sh
# hosted-named-by-state.sh RENDER EDITOR_HOST PLUGIN TEST_VST SKIN: a hosted plug-in (the hosting tests' plug-in,
# which notes each load of its library in a file) named by the user's Default.preset and by a chunk. Instantiation,
# processing, effSetChunk and the factory skin's editor opened and closed never load it, and a save before it is
# loaded gives the chunk back byte for byte, also after the factory skin's editor (which has no such property)
# opened and closed; the editor of a skin whose load-plugin action follows that property loads it.
set -eu
render=$1 tool=$2 plugin=$3 hosted=$4 skin=$5
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
name=$(basename "$plugin" .so)
mkdir -p "$d/home/.vst" "$d/plugin" "$d/skinned"
cp "$hosted" "$d/home/.vst/Hosted.so"
cp -r "$plugin" "$(dirname "$plugin")/$name data" "$d/plugin/"
cp -r "$plugin" "$(dirname "$plugin")/$name data" "$d/skinned/"
cp "$skin" "$d/skinned/$name data/Skins/default.xml"
export HOME="$d/home" XDG_CONFIG_HOME="$d/home/.config" XDG_DOCUMENTS_DIR="$d/home/Documents"
export ORVEL_TEST_PLUGIN_LOAD_MARKER="$d/loads"
loads() { if [ -f "$d/loads" ]; then wc -l < "$d/loads" | tr -d ' '; else echo 0; fi; }

"$render" "$d/plugin/$name.so" --impulse 64 --save-chunk "$d/base" >/dev/null
# The skin state's one custom property names the plug-in, relative to ~/.vst.
key=$(printf 'content{37B3E375-2258-4189-8507-350088B68F4C}' | base64 | tr -d '\n')
entry="<properties pCount=\"1\"><p0 name=\"dsp.input_property0\"><value isNull=\"0\" type=\"{37B3E375-2258-4189-8507-350088B68F4C}\"><$key type=\"vst\" path=\"Hosted\" pluginID=\"0\" savedState=\"0\" /></value></p0></properties>"
sed "s|<properties pCount=\"0\" />|$entry|" "$d/base" > "$d/named"
grep -q "$key" "$d/named"

"$render" "$d/plugin/$name.so" --chunk "$d/named" --impulse 64 --save-chunk "$d/saved" >/dev/null
echo "effSetChunk and processing: loads $(loads)"
cmp -s "$d/named" "$d/saved" && echo "saved before the load: byte for byte" || echo "saved before the load: changed"

presets=$(find "$d/home/Documents" -type d -name Presets | head -n 1)
cp "$d/named" "$presets/Default.preset"
"$render" "$d/plugin/$name.so" --impulse 64 >/dev/null
echo "instantiation with the Default.preset: loads $(loads)"
if [ -z "${DISPLAY:-}" ]; then
  echo "no display for the editors"
  exit 77
fi
"$tool" "$d/plugin/$name.so" --cycles 2 --idle 5 >/dev/null
echo "factory skin's editor opened and closed: loads $(loads)"
"$tool" "$d/plugin/$name.so" --chunk "$d/named" --cycles 1 --idle 5 --save-chunk "$d/reopened" >/dev/null
kept=$(grep -ao '<properties pCount="1">.*</properties>' "$d/reopened" || true)
[ "$kept" = "$entry" ] && echo "saved after the factory skin's editor: stored plug-in kept" ||
  echo "saved after the factory skin's editor: stored plug-in lost"
"$tool" "$d/skinned/$name.so" --idle 5 >/dev/null
echo "load-plugin skin's editor opened: loads $(loads)"
