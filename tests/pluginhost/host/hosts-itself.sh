#!/bin/sh
# hosts-itself.sh [--renamed-host] RENDER EDITOR_HOST SKIN PLUGIN HOSTED...: PLUGIN (one of our builds) opens SKIN,
# a skin with a load-plugin action, whose stored state (the user's Default.preset) names the first HOSTED build,
# copied into ~/.vst. Every HOSTED copy has the same skin and a Default.preset naming the next one (the last names
# the first), so that each hosted editor would host again. With --renamed-host, one byte of the host's product name
# is changed in every HOSTED copy. Prints the editor host's report of the hosted editor windows and their count:
# one, since an instance our host made hosts nothing.
set -eu
renamed=no
if [ "$1" = --renamed-host ]; then
  renamed=yes
  shift
fi
render=$1 tool=$2 skin=$3 plugin=$4
shift 4
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export HOME="$d/home" XDG_CONFIG_HOME="$d/home/.config" XDG_DOCUMENTS_DIR="$d/home/Documents"
mkdir -p "$HOME/.vst" "$d/top"
if [ -z "${DISPLAY:-}" ]; then
  echo "no display for the editors"
  exit 77
fi
key=$(printf 'content{37B3E375-2258-4189-8507-350088B68F4C}' | base64 | tr -d '\n')

# install BUILD FOLDER [RENAME]: the build with its data folder, the skin as its default; RENAME changes one byte of
# the name our host gives itself.
install() {
  name=$(basename "$1" .so)
  cp -r "$1" "$(dirname "$1")/$name data" "$2/"
  cp "$skin" "$2/$name data/Skins/default.xml"
  if [ "${3:-no}" = yes ]; then
    perl -pi -e "s/Corvane's VST Host/Corvane's VST Hosx/g" "$2/$name.so"
    if grep -q "Corvane's VST Host" "$2/$name.so"; then
      echo "the host's name is still in $name.so"
      exit 1
    fi
  fi
}
# flavour BUILD: the folder name the engine gives the build's presets.
flavour() {
  case $(basename "$1" .so) in
    TovraEQDual) echo Dual ;;
    TovraEQMono | TovraEQStereo) echo Mono-Stereo ;;
    *)
      echo "no flavour known for $1" >&2
      exit 1
      ;;
  esac
}
# name BUILD HOSTED: BUILD's Default.preset names HOSTED (relative to ~/.vst) with its editor shown.
name() {
  build="$1" named=$(basename "$2" .so)
  "$render" "$build" --impulse 64 --save-chunk "$d/chunk" >/dev/null
  entry="<params pCount=\"1\"><p0 name=\"hosted.show\" value=\"1\" /></params><curves cCount=\"0\" /><surfaces sCount=\"0\" /><strings sCount=\"0\" /><collectionCounts cCount=\"0\" /><properties pCount=\"1\"><p0 name=\"dsp.input_property0\"><value isNull=\"0\" type=\"{37B3E375-2258-4189-8507-350088B68F4C}\"><$key type=\"vst\" path=\"$named\" pluginID=\"0\" savedState=\"0\" /></value></p0></properties>"
  folder=$(flavour "$build")
  presets=$(find "$HOME/Documents" -type d -name Presets -path "*/$folder/Presets" | head -n 1)
  if [ -z "$presets" ]; then
    echo "no presets folder for $(basename "$build") ($folder) under $HOME/Documents"
    exit 1
  fi
  sed "s|<params pCount=\"0\" />.*<properties pCount=\"0\" />|$entry|" "$d/chunk" > "$presets/Default.preset"
  grep -q "$key" "$presets/Default.preset"
}

install "$plugin" "$d/top"
for hosted in "$@"; do install "$hosted" "$HOME/.vst" "$renamed"; done
top="$d/top/$(basename "$plugin")"
name "$top" "$1"
first=$1 previous=$1
shift
for hosted in "$@"; do
  name "$HOME/.vst/$(basename "$previous")" "$hosted"
  previous=$hosted
done
name "$HOME/.vst/$(basename "$previous")" "$first"

"$tool" "$top" --answer-dialogs "$d/shot" --hosted-title "Hosted: " --rest 500 --timeout 60 > "$d/report"
grep -E '^(hosted window|dialog|X errors)' "$d/report" || true
echo "hosted windows: $(grep -c '^hosted window:' "$d/report")"
