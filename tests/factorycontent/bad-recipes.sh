#!/bin/sh
# bad-recipes.sh PRESETWRITER: a recipe naming no parameter of the build, one with a value out of range and one
# with a line that is no setting each give a message naming the file, and the writer fails.
set -u
writer=$1
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
mkdir -p "$d/in/Folder"
printf 'Flux Capacitor = 3\n' >"$d/in/unknown.recipe"
printf 'Gain = 99\n' >"$d/in/Folder/range.recipe"
printf '# fine\nGain -3\n' >"$d/in/line.recipe"
printf 'Gain = -3\n' >"$d/in/good.recipe"
"$writer" "$d/in" "$d/out" 2>&1
echo "exit $?"
[ -f "$d/out/good.preset" ] && echo "the good recipe was written"
