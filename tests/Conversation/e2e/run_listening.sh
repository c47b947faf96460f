#!/usr/bin/env bash
# End-to-end run of the conversation program's listening on an installed course, on an X display
# (run under xvfb-run), as a new learner meets it: the learner logs on in the main program and
# leaves, KLDC is started by the command of its menu entry, Esc opens the menu and "L" starts
# listening. Sentence 1 is heard; "p" in the pause after it pauses; the main program, started
# meanwhile, refuses to run; Enter resumes with sentence 2; Esc returns to the menu; "Q" brings back
# the main program's logon and KLDC ends. Sound goes to SDL's disk driver without delay; the sound
# trace tells what was heard.
#
#   run_listening.sh <build folder> <output folder> [<learner code>]
#
# Screenshots (PNG) and the sound trace are left in the output folder. Exits non-zero on a failure.
set -euo pipefail

source "$(dirname "$0")/../../support/e2e_course.sh"
source "$(dirname "$0")/kldc_session.sh"
e2e_course "$1" "$2"
code=${3:-2}
# The sentence recordings of level 1 in the order heard: the last one closes the sentence's step.
case $code in
  2) last_of() { echo "C1_$1"; } ;;     # Spanish, then the English translation
  4) last_of() { echo "C1_$1_S"; } ;;   # English, then the Spanish translation
  1) last_of() { echo "C1_$1"; } ;;
  *) last_of() { echo "C1_$1_S"; } ;;
esac
listen_key=l
[ "$code" -gt 2 ] && listen_key=e   # "Escucha"

e2e_install "$code"

# Waits until sentence n has been spoken and its step is over: the pause window has begun.
spoken() {
  local recording line
  recording=$(last_of "$1")
  wait_for 60 traced "$recording" || fail "sentence $1 ($recording) was not heard"
  line=$(grep -nx -- "$recording" "$KLD_SOUND_TRACE" | head -1 | cut -d: -f1)
  # Then the pause after it and button 2's pause picture (each with a short pause of its own).
  wait_for 10 bash -c "[ \$(wc -l <'$KLD_SOUND_TRACE') -ge $((line + 2)) ]" || fail "sentence $1 did not end"
  sleep 0.5
}

e2e_log_on_and_leave

kldc_start_by_entry
# The test says its first sentence (the same recordings as listening's first): Esc counts once it has.
wait_for 60 traced "$(last_of 1)" || fail "the test's first sentence was not heard"
sleep 1
key Escape
wait_for 20 caption_shown Menu || fail "Esc did not open the menu"
: >"$KLD_SOUND_TRACE"
sleep 1.5

key $listen_key
wait_for 30 caption_shown KLD || fail "the listening form did not take the caption KLD"
wait_for 10 bash -c "! grep -qsF '\"Menu\"' $KLD_CAPTION_DIR/*.captions" || fail "the menu stayed"
wait_for 30 grep -qsxE '\$FIRSTSENT(_S)?' "$KLD_SOUND_TRACE" || fail "no \$FirstSent"
shot listening_sentence1
spoken 1
grep -qxE '\$LETSLISTEN(_S)?' "$KLD_SOUND_TRACE" || fail "no \$LetsListen"

key p
wait_for 20 grep -qsxE '\$CLICKNEXT(_S)?' "$KLD_SOUND_TRACE" || fail "p did not pause"
sleep 1
shot listening_paused

# The main program refuses to start while the learner listens.
"$course/SRC/KLD.lge" 2>"$out/kld2.log" &
kld=$!
sleep 3
shot main_program_refused
caption_shown KLD_Logon && fail "the main program started while the learner listened"
xdotool key Return
wait_for 20 bash -c "! kill -0 $kld 2>/dev/null" || fail "the main program did not end"

key Return
spoken 2
traced "$(last_of 3)" && fail "sentence 3 came before the pause window"
shot listening_sentence2

key Escape
wait_for 20 caption_shown Menu || fail "Esc did not return to the menu"
caption_shown KLD && fail "a window still carries the caption KLD"
sleep 1.5
shot menu_after_listening

kldc_leave_to_logon
say "heard: $(tr '\n' ' ' <"$KLD_SOUND_TRACE" | tail -c 600)"
say "done"
