#!/bin/sh
# legal-covers-links.sh LEGAL_FOLDER PLUGIN...: every shared library a plug-in names as needed belongs to a Debian
# package whose copyright text is in the legal folder.
set -eu
legal=$1
shift
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
for plugin in "$@"; do
  for library in $(readelf -d "$plugin" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$plugin" | awk -v l="$library" '$1 == l && $3 ~ /^\// { print $3 } $1 ~ /^\// && index($1, l) { print $1 }' | head -n 1)
    echo "$library $(readlink -f "$path")"
  done
done | sort -u >"$d/libraries"
# One query for all: with merged /usr a file is listed by its package under one of the two prefixes.
awk '{ p = $2; sub(/^\/usr/, "", p); print p; print "/usr" p }' "$d/libraries" | xargs dpkg -S 2>/dev/null >"$d/owners" || true
missing=0
while read -r library real; do
  bare=${real#/usr}
  package=$(awk -v a="$bare" -v b="/usr$bare" '$2 == a || $2 == b { sub(/:.*/, "", $1); print $1; exit }' "$d/owners")
  if [ -z "$package" ] || [ ! -s "$legal/$package.txt" ]; then
    echo "no legal text for $library ($real, package '$package')"
    missing=1
  fi
done <"$d/libraries"
[ "$missing" = 0 ] && echo "every linked library has its legal text"
