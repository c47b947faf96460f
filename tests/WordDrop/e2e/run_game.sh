#!/usr/bin/env bash
# End-to-end runs of the word-drop game on an installed course, on an X display (run under
# xvfb-run), as a learner meets it: the learner logs on in the main program and leaves, then the
# game is started by the command of its menu entry. Sound goes to SDL's disk driver without delay;
# the sound trace tells what was heard.
#
#   run_game.sh <build folder> <course tool> <scenario> <output folder> [<option>]
#
# Scenarios:
#   visit [<theme>]   the splash, level 1 with its prompts and first word, Help, then Previous Menu
#                     back to the main program's logon; <theme> is the learner's PictureColor (0 black)
#   drag              a code-2 learner finds each word by pointing at the words (what each says is in
#                     the trace) and drags it onto the picture; one wrong drop; level 2 is stored
#   idle <minutes>    an untouched game with automatic shut-down on ends by itself (real time)
#
# Screenshots (PNG) and the sound trace are left in the output folder. Exits non-zero on a failure.
set -euo pipefail

source "$(dirname "$0")/../../support/e2e_course.sh"
e2e_course "$1" "$4"
tool=$2
scenario=$3
option=${5:-}

# --- The installed course with one learner ------------------------------------------------------
code=1
[ "$scenario" = drag ] && code=2
e2e_install "$code"
learner=$("$tool" first-user)
case "$scenario" in
  visit) "$tool" set "$learner" PictureColor "${option:-0}" ;;
  idle)
    "$tool" set "$learner" AutoShutDown 1
    "$tool" set "$learner" IdleMinutes "$option"
    "$tool" set "$learner" WordDropHelpShown -1 ;;
  drag) "$tool" set "$learner" WordDropHelpShown -1 ;;
esac

# --- The learner logs on in the main program and leaves -----------------------------------------
e2e_log_on_and_leave shot

# --- The game, as its menu entry starts it ------------------------------------------------------
entry=$(ls "$course"/share/applications/*kldwd*.desktop 2>/dev/null | head -1 || true)
if [ -n "$entry" ]; then
  command=$(sed -n 's/^Exec=//p' "$entry" | head -1 | sed 's/ %[fFuUick]//g')
  say "menu entry: $command"
  eval "set -- $command"
else
  set -- "$course/SRC/KLDWD.lge"
  say "no menu entry: starting $1"
fi
: >"$KLD_SOUND_TRACE"
started=$SECONDS
"$@" 2>"$out/kldwd.log" &
game=$!
wait_for 20 window_of $game >/dev/null || fail "no game window"
read -r form_x form_y < <(origin_of "$(window_of $game)")
sleep 0.3
shot splash
wait_for 20 traced '$15MS' || fail "level 1 did not start"
first_word_at=$SECONDS
sleep 0.5
shot level1

# The word said last as the current word (pointed words, said for learner code 2, end in "_S").
last_word() { grep -E '^[A-Z0-9]+$' "$KLD_SOUND_TRACE" | tail -1; }
# True once the trace, past its first <lines> lines, holds "$NEXTWORD" and then the word.
next_word_said() {
  tail -n +$(($1 + 1)) "$KLD_SOUND_TRACE" | sed -n '/^\$NEXTWORD$/,$p' | tail -n +2 | grep -qE '^[A-Z0-9]+$'
}
wait_for 10 bash -c "grep -qE '^[A-Z0-9]+\$' '$KLD_SOUND_TRACE'" || fail "the first word was not said"

case "$scenario" in
visit)
  for prompt in '$OKLETS' '$LEVEL' "'1'" '$FIRSTWORD'; do
    traced "$prompt" || fail "$prompt not heard"
  done
  say "first word: $(last_word)"
  click 951 50                   # Help
  wait_for 10 traced '$WORDDROP_INTRO' || fail "no introduction"
  sleep 1.5
  shot after_help
  click 951 554                  # Previous Menu
  wait_for 10 bash -c "! kill -0 $game 2>/dev/null" || fail "the game did not end"
  wait_for 30 caption_shown KLD_Logon || fail "the main program's logon did not come back"
  sleep 1
  shot back_to_logon
  ;;

drag)
  # Where the ten words stand: a point inside each label, by the side it grows from.
  slots=("500 55" "752 116" "855 224" "863 343" "765 453" "500 524" "225 453" "136 343" "136 224" "243 116")
  bare="500 585"
  pic="496 294"
  wrong_done=0
  for word in $(seq 1 10); do
    current=$(last_word)
    [ -n "$current" ] || fail "no word said"
    found=""
    other=""
    for slot in "${slots[@]}"; do
      point $bare
      before=$(trace_lines)
      point $slot 0.4
      said=$(tail -n +$((before + 1)) "$KLD_SOUND_TRACE" | grep -E '_S$' | tail -1 || true)
      if [ "${said%_S}" = "$current" ]; then found=$slot; break; fi
      other=$slot
    done
    [ -n "$found" ] || fail "no label says $current"
    say "word $word: $current"
    drag_from() { # <slot> [screenshots]
      local sx sy px py i
      read -r sx sy <<<"$1"; read -r px py <<<"$pic"
      xdotool mousemove $(at $sx $sy); sleep 0.1
      xdotool mousedown 1; sleep 0.1
      for i in $(seq 1 20); do
        xdotool mousemove $(at $((sx + (px - sx) * i / 20)) $((sy + (py - sy) * i / 20)))
        sleep 0.03
        if [ -n "${2:-}" ] && [ $i -eq 10 ]; then shot drag_halfway; fi
        if [ -n "${2:-}" ] && [ $i -eq 20 ]; then shot drag_over_picture; fi
      done
      xdotool mouseup 1
      sleep 0.3
    }
    if [ $wrong_done -eq 0 ] && [ -n "$other" ]; then
      point $other 0.2
      drag_from "$other"
      wait_for 10 traced '$OOPS' || fail "a wrong drop was not heard"
      wrong_done=1
    fi
    point $found 0.2
    before=$(trace_lines)
    if [ $word -eq 3 ]; then drag_from "$found" shots; else drag_from "$found"; fi
    if [ $word -lt 10 ]; then
      wait_for 10 next_word_said $before || fail "no next word"
      sleep 0.3
    fi
  done
  wait_for 10 traced '$WELLDONE' || fail "the level did not end"
  sleep 1
  shot level_done
  stored=$("$tool" get "$learner" WordDropStartLevel)
  say "stored start level: $stored"
  [ "$stored" = 2 ] || fail "WordDropStartLevel is $stored"
  kill $game
  ;;

idle)
  shown=0
  while alive $game; do
    if [ $shown -eq 0 ] && traced '$WAITING'; then
      sleep 2; shot countdown; shown=1
    fi
    [ $((SECONDS - started)) -lt 200 ] || fail "the game did not end"
    sleep 0.2
  done
  say "the game ended $((SECONDS - first_word_at)) s after its first word"
  traced '$INACTIVE' || fail "no goodbye"
  echo "snores: $(grep -c '^\$SNORE$' "$KLD_SOUND_TRACE" || true)"
  echo "warnings: $(grep -c '^\$WAITING$' "$KLD_SOUND_TRACE" || true)"
  ;;
esac
say "done"
