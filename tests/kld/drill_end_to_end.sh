#!/usr/bin/env bash
# The verb drill as a learner meets it: the course installed into a fresh folder, KLD started on an
# X server of its own, the learner logs on, chooses the drill, types the first sentence right and
# reaches the second. The sound trace shows the prompts and what the speaker players said.
#
#   drill_end_to_end.sh <build folder> [<screenshot folder>]
set -euo pipefail

build=$1
shots=${2:-}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  echo "--- sound trace" >&2
  cat "$work/trace.txt" >&2 2>/dev/null || true
  exit 1
}

# Waits (at most 30 s) until the sound trace holds the line.
await_trace() {
  for _ in $(seq 300); do
    grep -qx -- "$1" "$work/trace.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the trace never showed $1"
}

# A course folder of its own, installed as a learner's computer has it (the installation builds
# the data file); the menu entries go to a data folder of its own.
export KLD_COURSE_DIR=$work/course
export XDG_DATA_HOME=$work/data-home
mkdir -m 700 "$KLD_COURSE_DIR"
cmake --install "$build" --prefix "$KLD_COURSE_DIR" >/dev/null
makedata=$build/tools/makedata/kld-makedata
printf 'Ana Torres\n1\nSecret1\n' | "$makedata" --course "$KLD_COURSE_DIR" --first-admin >/dev/null

# An X server of its own (the first free display), captions and sound of its own.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "no X server"
export DISPLAY=:$(head -n1 "$work/display")
mkdir -m 700 "$work/captions"
export KLD_CAPTION_DIR=$work/captions
export KLD_SOUND_TRACE=$work/trace.txt
export SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 SDL_DISKAUDIOFILE=$work/audio.raw
export QT_QPA_PLATFORM=xcb

"$KLD_COURSE_DIR/SRC/KLD.lge" &
pids+=($!)

# The logon screen offers the administrator's name and asks for the password.
await_trace '$ENTERPASSWORD'
logon=$(xdotool search --onlyvisible --name 'The Quorvin Method' | head -n1)
[ -n "$logon" ] || fail "no logon window"
# Without a window manager the screen takes the keyboard once clicked: a click into the password box.
xdotool mousemove --window "$logon" 560 368 click 1
sleep 0.5
xdotool type --delay 30 'Secret1'
xdotool key Return
await_trace '$THANKYOU'

# The lesson list opens by itself; Enter chooses its first lesson, the drill.
sleep 1
xdotool key Return
await_trace '$FIRSTSENT'
await_trace 'SPEAK'   # the English speaker says the sentence
[ -n "$shots" ] && import -window root "$shots/drill_first_sentence.png"

# The first sentence, one word a box, Enter after each.
for word in I speak Spanish every day.; do
  xdotool type --delay 30 "$word"
  xdotool key Return
  sleep 0.2
done
# The second sentence is spoken: "You speak Spanish every day."
await_trace 'YOU'
[ -n "$shots" ] && import -window root "$shots/drill_second_sentence.png"

grep -qx '$TENSE' "$work/trace.txt" || fail "the tense was not named"
[ "$(grep -cx '\$10MS' "$work/trace.txt")" -ge 2 ] || fail "two sentences were not presented"
echo "The learner reached the second sentence."
