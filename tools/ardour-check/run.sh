#!/usr/bin/env bash
# Tovra EQ inside Ardour 7 (Debian's `ardour` package), the way a musician uses it, without touching this
# machine's own ~/.vst or Ardour settings: everything lives under a private HOME in a temporary folder.
#
#   1. The three built plug-ins and their data folders go to $HOME/.vst, which is put on Ardour's Linux VST path.
#   2. Ardour's own VST scanner indexes each build; Ardour must then list all three with the right channels.
#   3. A session on the Dummy backend records two seconds of its noise generator into a mono and two stereo tracks.
#   4. Tovra EQ goes on each track (Mono, Stereo and Dual builds), bands are set through the plug-in's parameters
#      (+12 dB at 120 Hz and so on; the Dual build gets a different setting per channel), and each track is
#      exported alone.
#   5. Each export must match our own render (vst-render) of the recorded take with the same parameters, shifted by
#      the plug-in's reported latency, which Ardour compensates.
#   6. The saved session is reopened in a new Ardour process: the plug-ins' state must come back (same parameters,
#      identical exports).
#   7. With --gui, Ardour's GUI runs on a private X server with the session, the Stereo build's editor is opened
#      from the mixer strip, screenshots are written, and a drag on the editor must move Ardour's parameter (see
#      gui.sh; it clicks at fixed places of Ardour 7.3's layout, which is why ctest runs only steps 1 to 6).
#
# Usage: tools/ardour-check/run.sh [--gui] [--keep] [BUILD_DIR]   (BUILD_DIR defaults to build/dev)
#   --keep leaves the temporary folder (session, exports, renders, logs, screenshots) and prints where it is.
# Exit status: 0 all matched, 1 a check failed, 77 Ardour (or python3) is not installed.
# Ardour's Linux VST path does not include ~/.vst by default: a musician adds it in Preferences > Plugins > VST.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tools/ardour-check"
gui=0
keep=0
build="$root/build/dev"
for a in "$@"; do
  case "$a" in
    --gui) gui=1 ;;
    --keep) keep=1 ;;
    -h | --help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) build=$(cd "$a" && pwd) ;;
  esac
done

scanner=/usr/lib/ardour7/ardour-vst-scanner
if ! command -v ardour7-lua >/dev/null || [ ! -x "$scanner" ] || ! command -v python3 >/dev/null; then
  echo "ardour-check: Ardour 7 (ardour7-lua, $scanner) or python3 is not installed; skipped"
  exit 77
fi
render="$build/tools/vst-render/vst-render"
plugins="$build/plugins"
for f in "$render" "$plugins/TovraEQMono.so" "$plugins/TovraEQStereo.so" "$plugins/TovraEQDual.so"; do
  [ -e "$f" ] || { echo "ardour-check: '$f' is missing: build TovraEQMono TovraEQStereo TovraEQDual vst-render"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/ardour-check.XXXXXX")
cleanup() {
  if [ "$keep" = 1 ]; then echo "ardour-check: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share" XDG_STATE_HOME="$work/home/.local/state"
export XDG_RUNTIME_DIR="$work/run"
unset LXVST_PATH VST_PATH
mkdir -p "$HOME/.vst" "$XDG_CONFIG_HOME/ardour7" "$XDG_RUNTIME_DIR" "$work/out" "$work/ref"
chmod 700 "$XDG_RUNTIME_DIR"
for name in TovraEQMono TovraEQStereo TovraEQDual; do
  cp "$plugins/$name.so" "$HOME/.vst/"
  cp -r "$plugins/$name data" "$HOME/.vst/"
done
# Ardour takes a scan as stale unless its cache is a whole second newer than the plug-in file.
touch -d "@$(($(date +%s) - 10))" "$HOME"/.vst/*.so
# The Dummy backend is hidden in release builds of Ardour until this option is off.
cat >"$XDG_CONFIG_HOME/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="plugin-path-lxvst" value="$HOME/.vst"/>
  </Config>
</Ardour>
EOF
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

echo "== scan: Ardour's VST scanner on each build"
for name in TovraEQMono TovraEQStereo TovraEQDual; do
  if LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 "$scanner" -f "$HOME/.vst/$name.so" >"$work/scan-$name.log" 2>&1 &&
    grep -q "Found Plugin" "$work/scan-$name.log"; then
    grep -o "Found Plugin: .*" "$work/scan-$name.log"
  else
    fail "the scanner could not index $name.so:"
    cat "$work/scan-$name.log"
  fi
  if grep -qiE "error|warning|crash" "$work/scan-$name.log"; then fail "the scan of $name.so reported a problem"; fi
done

# ardour_step STEP: runs one step of session.lua (output in $work/STEP.log), then exports its snapshots.
ardour_step() {
  local step=$1
  local rc=0
  CHECK_STEP=$step CHECK_SESSION_DIR="$work/session" timeout 300 ardour7-lua "$here/session.lua" \
    >"$work/$step.log" 2>&1 || rc=$?
  grep -E "^(FAIL|RANGE|SOURCE|LISTED|PLUGIN|PARAM|SNAPSHOT|DONE|Error)" "$work/$step.log" | sed 's/^/  /'
  grep -q "^DONE" "$work/$step.log" || { fail "Ardour's $step step did not finish (status $rc), see $work/$step.log"; return 1; }
  [ "$step" = record ] && return 0
  # Each track alone, exported by Ardour's command-line exporter from the step's soloed snapshot.
  local track
  for track in Mono Stereo Dual; do
    timeout 300 ardour7-export -b float -o "$work/out/$step-$track.wav" "$work/session" "$step-$track" \
      >"$work/export-$step-$track.log" 2>&1 || fail "ardour7-export of $step-$track failed, see $work/export-$step-$track.log"
  done
}

echo "== record a take on the Dummy backend; Ardour lists the plug-ins"
ardour_step record || exit 1
for want in "TQ Tovra EQ 5(Mono)|$HOME/.vst/TovraEQMono.so|1|1" "TQ Tovra EQ 5(Stereo)|$HOME/.vst/TovraEQStereo.so|2|2" \
  "TQ Tovra EQ 5(Dual)|$HOME/.vst/TovraEQDual.so|2|2"; do
  if grep -qxF "LISTED $want" "$work/record.log"; then echo "  listed: $want"; else fail "Ardour does not list $want"; fi
done
scanlog="$XDG_CONFIG_HOME/ardour7/plugin_metadata/scan_log"
for name in TovraEQMono TovraEQStereo TovraEQDual; do
  grep -F "path=\"$HOME/.vst/$name.so\"" "$scanlog" 2>/dev/null | grep -q 'scan-result="0"' ||
    fail "Ardour's scan log has no clean entry for $name.so"
done

# Our reference renders: the recorded take through each build with the same parameters, in Ardour's block size.
declare -A sources
while read -r _ track _ _ path; do sources[$track]+="$path"$'\n'; done < <(grep "^SOURCE" "$work/record.log")
declare -A settings=([Mono]="2=0.65" [Stereo]="2=0.65 9=0.45" [Dual]="3=0.65 22=0.4")
for track in Mono Stereo Dual; do
  mapfile -t files < <(printf %s "${sources[$track]:-}" | sed '/^$/d')
  [ "${#files[@]}" -gt 0 ] || { fail "no recorded take for $track"; continue; }
  python3 "$here/wavtool.py" join "$work/ref/$track-take.wav" "${files[@]}"
  args=()
  for s in ${settings[$track]}; do args+=(-p "$s"); done
  "$render" "$plugins/TovraEQ$track.so" -i "$work/ref/$track-take.wav" -b 1024 "${args[@]}" \
    -o "$work/ref/$track.wav" >"$work/ref/$track.log" 2>&1 || fail "vst-render failed for $track"
done

# compare STEP: each export of that step against the reference, at the latency the plug-in reported to Ardour.
compare() {
  local step=$1 track latency map offset
  for track in Mono Stereo Dual; do
    latency=$(awk -v t="$track" '$1 == "PLUGIN" && $2 == t { print $NF }' "$work/$step.log")
    offset=$(awk -v t="$track" '$1 == "SOURCE" && $2 == t { print $3; exit }' "$work/record.log")
    map=0,1
    [ "$track" = Mono ] && map=0  # panned hard left: the right channel must stay silent
    if [ -z "$latency" ] || [ ! -f "$work/out/$step-$track.wav" ]; then
      fail "$step: no export or latency for $track"
      continue
    fi
    if python3 "$here/wavtool.py" compare "$work/ref/$track.wav" "$latency" "$work/out/$step-$track.wav" \
      "$offset" 1e-5 "$map" >"$work/compare-$step-$track.log"; then
      sed 's/^/  /' "$work/compare-$step-$track.log"
    else
      sed 's/^/  /' "$work/compare-$step-$track.log"
      fail "$step: Ardour's export of $track differs from our render"
    fi
  done
  awk '$1 == "PARAM" && $4 + 0 != $5 + 0 { bad = 1 } END { exit bad }' "$work/$step.log" ||
    fail "$step: a parameter read back differs from the value set"
}

echo "== insert Tovra EQ, set bands, export each track alone"
if ardour_step insert; then compare insert; fi
# Ardour keeps each plug-in's state as its chunk in the session file.
chunks=$(grep -c "<chunk " "$work/session/check.ardour" || true)
if [ "$chunks" -ge 3 ]; then echo "  the session file holds $chunks plug-in chunks"; else fail "the session holds $chunks chunks, not 3"; fi

echo "== reopen the session in a new Ardour and export again"
if ardour_step reopen; then compare reopen; fi

if [ "$gui" = 1 ]; then
  echo "== Ardour's GUI with the editor"
  bash "$here/gui.sh" "$work" || fail "the GUI check failed"
fi

if [ "$failures" -gt 0 ]; then
  echo "ardour-check: $failures check(s) failed"
  exit 1
fi
echo "ardour-check: Tovra EQ works in Ardour 7 (scan, sound, latency, saved state)"
