#!/bin/sh
# while-open.sh EDITOR_HOST PLUGIN OPTIONS...: the editor host run on the plug-in with a home of its own (no user
# presets, default settings).
set -eu
tool=$1 plugin=$2
shift 2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME=$home XDG_DOCUMENTS_DIR=$home/Documents XDG_CONFIG_HOME=$home/.config "$tool" "$plugin" "$@"
