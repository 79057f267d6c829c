#!/bin/sh
# Passes when the plug-in's dynamic symbol table defines exactly the two entry points, as functions.
set -eu
defined=$(nm -D --defined-only "$1" | awk '{print $2, $3}' | sort)
expected=$(printf 'T VSTPluginMain\nT main_macho\n' | sort)
if [ "$defined" != "$expected" ]; then
  echo "unexpected dynamic symbols in $1:"
  echo "$defined"
  exit 1
fi
