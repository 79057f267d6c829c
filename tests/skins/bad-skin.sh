#!/bin/sh
# bad-skin.sh PLUGIN EDITOR_HOST CASE PREFIX [OPTIONS...]: the plug-in copied with its assembled data folder spoilt
# as CASE says, its editor opened by the editor host, which answers the editor's message boxes and dialogs and
# writes them as PREFIX-N.png.
#   missing: no "Skins/default.xml"      broken: a "Skins/default.xml" that is not XML
#   nodata: no data folder at all         corruptpng: one image of the skin's art is garbage after its signature
#   huge: one image of the art is a valid PNG of 40000x40000 pixels
#   nested: a "Skins/default.xml" whose model asks for a collection of 1000 items each holding 1000
set -eu
plugin=$1 tool=$2 case=$3 prefix=$4
shift 4
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
name=$(basename "$plugin" .so)
data="$d/$name data"
cp "$plugin" "$d/"
cp -R "$(dirname "$plugin")/$name data" "$data"
# The largest image the skin names: the one a decoder spends most on.
image() {
  grep -o '"[^"]*\.png"' "$data/Skins/default.xml" | tr -d '"' | sort -u | sed "s|^|$data/Skins/|" |
    xargs -d '\n' ls -S | sed -n 1p  # reads all of it: ls is not cut off mid-list
}
case $case in
missing) rm "$data/Skins/default.xml" ;;
broken) printf '<?xml version="1.0"?>\n<SKIN><ROW><broken' >"$data/Skins/default.xml" ;;
nodata) rm -rf "$data" ;;
nested)
  printf '%s' "<SKIN><MODEL><COLLECTION id='a' count='1000'><COLLECTION id='\$item_id\$.b' count='1000'>" \
    "<PARAM id='\$item_id\$.p'/></COLLECTION></COLLECTION></MODEL></SKIN>" >"$data/Skins/default.xml"
  ;;
corruptpng)
  f=$(image)
  head -c 33 "$f" >"$d/head"
  { cat "$d/head"; printf 'IDAT this is not a compressed picture'; } >"$f"
  ;;
huge)
  # 1-bit grey rows of zeros: a few hundred kilobytes on disk, 1.6 gigapixels decoded.
  perl -MCompress::Zlib -e '
    sub chunk { my ($t, $b) = @_; return pack("N", length $b) . $t . $b . pack("N", crc32($t . $b)); }
    my ($w, $h) = (40000, 40000);
    my ($z) = deflateInit(-Level => 9);
    my $row = "\0" x (1 + $w / 8);
    my $idat = "";
    for (1 .. $h) { my ($o) = $z->deflate($row); $idat .= $o; }
    my ($o) = $z->flush(); $idat .= $o;
    binmode STDOUT;
    print "\x89PNG\r\n\x1a\n", chunk("IHDR", pack("NNCCCCC", $w, $h, 1, 0, 0, 0, 0)), chunk("IDAT", $idat),
      chunk("IEND", "");' >"$(image)"
  ;;
*)
  echo "bad-skin.sh: unknown case $case" >&2
  exit 2
  ;;
esac
"$tool" "$d/$name.so" --answer-dialogs "$prefix" "$@"
