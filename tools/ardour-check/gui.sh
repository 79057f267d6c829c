#!/usr/bin/env bash
# Tovra EQ's editor inside Ardour 7's GUI, run by run.sh --gui on the session that run.sh left in WORK (its private
# HOME still exported). On a private X server: Ardour opens the session on the Dummy backend, the mixer shows, a
# double-click on the Stereo strip's plug-in opens its editor in Ardour's plug-in window; the editor must fill its
# place there (760x440), be painted, and a drag on its 330 Hz knob must reach Ardour (the session saved from the menu
# holds the new value). Screenshots: WORK/gui-*.png. Clicks go to fixed places of Ardour 7.3's default layout on a
# 1600x1200 screen: a failure here can mean that layout changed, so look at the pictures.
# Usage: gui.sh WORK
set -uo pipefail
work=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool xwd xwininfo ardour; do
  command -v "$tool" >/dev/null || { echo "gui: $tool is not installed; skipped"; exit 77; }
done

# Ardour's first-run wizard and its audio set-up dialog stay away: the wizard has run, the engine is the Dummy.
touch "$XDG_CONFIG_HOME/ardour7/.a7"
python3 - "$XDG_CONFIG_HOME/ardour7/config" <<'EOF'
import sys
path = sys.argv[1]
text = open(path).read()
extra = """  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Uniform White Noise" input-device=""
          output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0"
          lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
"""
if "<AudioMIDISetup>" not in text:
    text = text.replace("</Ardour>", extra + "</Ardour>")
open(path, "w").write(text)
EOF

display_file="$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
ardour_pid=""
finish() {
  if [ -n "$ardour_pid" ]; then
    kill "$ardour_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$ardour_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$ardour_pid" 2>/dev/null
  fi
  kill "$xvfb" 2>/dev/null
}
trap finish EXIT
for _ in $(seq 50); do [ -s "$display_file" ] && break; sleep 0.1; done
DISPLAY=":$(cat "$display_file")"
export DISPLAY

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
shot() {  # shot NAME [X Y W H]
  xwd -root -silent >"$work/screen.xwd" && python3 "$here/xwd2png.py" "$work/screen.xwd" "$work/gui-$1.png" "${@:2}"
  echo "  picture: $work/gui-$1.png"
}
wait_window() {  # wait_window NAME SECONDS: prints the id of the first visible window whose name matches
  local id
  for _ in $(seq $(($2 * 2))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.5
  done
  return 1
}

ardour -n -a "$work/session/check.ardour" >"$work/gui.log" 2>&1 &
ardour_pid=$!
if ! wait_window "check - Ardour$" 120 >/dev/null; then
  shot startup
  fail "Ardour's window did not appear within 120 s (see $work/gui.log)"
  exit 1
fi
sleep 5
shot editor-window

# The mixer, then the Stereo strip's plug-in.
xdotool mousemove 1325 72 click 1
sleep 3
shot mixer
xdotool mousemove 441 214 click --repeat 2 --delay 80 1
if ! win=$(wait_window "^Stereo: TQ Tovra EQ" 30); then
  shot no-editor
  fail "a double-click on the Stereo strip's plug-in opened no plug-in window"
  exit 1
fi
sleep 3
eval "$(xdotool getwindowgeometry --shell "$win")"
echo "  Ardour's plug-in window: ${WIDTH}x$HEIGHT at $X,$Y"
# Our window carries the build's name as its WM_CLASS.
editor_size=$(xwininfo -id "$win" -tree | awk '/"TovraEQStereo"/ { for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, a, "+"); print a[1]; exit } }')
echo "  the editor's window inside it: ${editor_size:-none}"
[ "$editor_size" = 760x440 ] || fail "the editor's window is ${editor_size:-missing}, not 760x440"
shot stereo-editor "$X" "$Y" "$WIDTH" "$HEIGHT"
colours=$(python3 "$here/xwd2png.py" --colours "$work/screen.xwd" "$X" "$((Y + 34))" 760 440)
echo "  colours in the editor: $colours"
[ "$colours" -gt 50 ] || fail "the editor looks unpainted ($colours colours)"

# A hand comes to the 120 Hz knob (58,356 in the editor) without clicking, rests, turns the wheel one notch up and
# presses Up: each moves the band one step (0.1 dB, 1/800 of the range) when hovering gives the knob the focus.
for d in 12 9 6 3 0; do
  xdotool mousemove $((X + 58 - d)) $((Y + 34 + 356 + d))
  sleep 0.05
done
sleep 0.4
xdotool click 4
sleep 0.5
xdotool key Up
sleep 0.5
shot stereo-editor-hovered "$X" "$Y" "$WIDTH" "$HEIGHT"

# A drag up on the 330 Hz knob (118,354 in the editor, which sits 34 pixels below the window's top).
xdotool mousemove $((X + 118)) $((Y + 34 + 354)) mousedown 1
for _ in $(seq 10); do
  xdotool mousemove_relative -- 0 -3
  sleep 0.05
done
xdotool mouseup 1
sleep 1
shot stereo-editor-dragged "$X" "$Y" "$WIDTH" "$HEIGHT"
# Session > Save, then the value Ardour holds for the Stereo plug-in's 330 Hz band.
xdotool mousemove 28 11 click 1
sleep 1
xdotool mousemove 42 113 click 1
sleep 3
value=$(grep -o '<Controllable name="330 Hz"[^>]*value="[^"]*"' "$work/session/check.ardour" |
  sed 's/.*value="\([^"]*\)"/\1/' | sort -g | tail -1)
echo "  Ardour's 330 Hz after the drag: ${value:-none} (0.5 is 0 dB)"
low=$(grep -o '<Controllable name="120 Hz"[^>]*value="[^"]*"' "$work/session/check.ardour" |
  sed 's/.*value="\([^"]*\)"/\1/' | sort -g | tail -1)
echo "  Ardour's 120 Hz after the wheel and Up over it: ${low:-none} (each step of 0.1 dB adds 0.00125)"
python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) > 0.55 else 1)" "${value:-0}" ||
  fail "the drag on the editor's knob did not reach Ardour"
# Playback with the editor open: its meters and analyzer follow the audio (the Play button, the window moved aside).
xdotool windowmove "$win" 820 560
sleep 1
xdotool mousemove 156 43 click 1
sleep 2  # the take lies from 1 s to 3 s
shot stereo-editor-playing 820 560 "$WIDTH" "$HEIGHT"
xdotool mousemove 156 43 click 1
grep -iE "crash|segmentation|assert" "$work/gui.log" && fail "Ardour's log reports a problem"
[ "$failures" = 0 ]
