# Sourced by the preset scripts once $plugin names the plug-in: a home of their own ($home, removed on exit) with an
# empty user presets folder ($presets), and the first factory preset but Flat ($factory).
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
presets="$home/Documents/Corvane Audio/Corvane's Tovra EQ 5/Mono-Stereo/Presets"
mkdir -p "$presets"
factory=$(find "$(dirname "$plugin")/$(basename "$plugin" .so) data/Presets" -name '*.preset' ! -name 'Flat.preset' |
  sort | head -1)
