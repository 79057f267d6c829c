#!/bin/sh
# dual-hosts-vst.sh EDITOR_HOST PLUGIN SKIN PREFIX [--second] [OPTIONS...]: the plug-in copied with its data folder,
# SKIN as that copy's default skin, in a home of its own whose VST folder holds Debian's 3BandEQ only (the file
# dialog's first entry); its editor opened by the editor host with OPTIONS, dialogs and menus answered and pictured
# as PREFIX-N.png. With --second, a second instance of the same copy beside the first. Skipped (77) without 3BandEQ.
set -eu
tool=$1 plugin=$2 skin=$3 prefix=$4
shift 4
hosted=/usr/lib/vst/3BandEQ-vst.so
if [ ! -f "$hosted" ]; then
  echo "$hosted is not installed"
  exit 77
fi
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
name=$(basename "$plugin" .so)
mkdir -p "$d/home/.vst" "$d/plugin"
cp "$hosted" "$d/home/.vst/"
cp -r "$plugin" "$(dirname "$plugin")/$name data" "$d/plugin/"
cp "$skin" "$d/plugin/$name data/Skins/default.xml"
copy="$d/plugin/$name.so"
second=
if [ "${1:-}" = --second ]; then
  second=$copy
  shift
fi
mkdir -p "$(dirname "$prefix")"
HOME=$d/home XDG_CONFIG_HOME=$d/home/.config XDG_DOCUMENTS_DIR=$d/home/Documents \
  "$tool" "$copy" ${second:+--second "$second"} --answer-dialogs "$prefix" --hosted-title "Hosted: " "$@"
