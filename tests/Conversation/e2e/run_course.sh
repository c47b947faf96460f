#!/usr/bin/env bash
# End-to-end run of the conversation program on an installed course, on an X display (run under
# xvfb-run), as a learner meets it: the learner logs on in the main program and leaves, then KLDC is
# started by the command of its menu entry. Sound goes to SDL's disk driver without delay; the sound
# trace tells what was heard.
#
#   run_course.sh <build folder> <course tool> <output folder> [<learner code> [final]]
#
# The test form opens; Esc opens the menu; "P" starts practice, which speaks sentence 1; Esc returns
# to the menu; "Q" brings back the main program's logon and KLDC ends. With "final" the learner has
# finished level 20: the menu shows its final screen, and "Q" leaves from there.
#
# Screenshots (PNG) and the sound trace are left in the output folder. Exits non-zero on a failure.
set -euo pipefail

source "$(dirname "$0")/../../support/e2e_course.sh"
source "$(dirname "$0")/kldc_session.sh"
e2e_course "$1" "$3"
tool=$2
code=${4:-2}
final=${5:-}

e2e_install "$code"
learner=$("$tool" first-user)
if [ "$final" = final ]; then
  "$tool" set "$learner" ConvStartLevel 20
  "$tool" set "$learner" ConvLastLevelFinished 20
fi

e2e_log_on_and_leave

# --- KLDC, as its menu entry starts it ----------------------------------------------------------
kldc_start_by_entry
desktop-file-validate "$entry" || fail "the menu entry is not valid"
# The test says its first sentence: Esc counts once the boxes are open, as the sentence is heard.
wait_for 60 grep -qsxE 'C[0-9]+_1(_S)?' "$KLD_SOUND_TRACE" || fail "the test's first sentence was not heard"
sleep 1
shot test_form

key Escape
wait_for 20 caption_shown Menu || fail "Esc did not open the menu"
wait_for 10 traced '$TICK' || [ "$final" = final ] || fail "no tick"
sleep 1.5
if [ "$final" = final ]; then
  shot final_screen
  key p                          # does nothing here
  sleep 1
  caption_shown Practice && fail "P started practice on the final screen"
else
  shot menu
  key p
  wait_for 30 caption_shown Practice || fail "P did not start practice"
  wait_for 60 grep -qsxE '\$CLICKNEXT(_S)?' "$KLD_SOUND_TRACE" || fail "practice did not reach Next"
  grep -qxE '\$LETSPRACTICE(_S)?' "$KLD_SOUND_TRACE" || fail "no \$LetsPractice"
  say "heard: $(tr '\n' ' ' <"$KLD_SOUND_TRACE" | tail -c 400)"
  sleep 1
  shot practice
  key Escape
  wait_for 20 bash -c "! grep -qsF '\"Practice\"' $KLD_CAPTION_DIR/*.captions" || fail "Esc did not leave practice"
  wait_for 20 caption_shown Menu || fail "no menu after practice"
  sleep 1.5
  shot menu_after_practice
fi

kldc_leave_to_logon
say "done"
