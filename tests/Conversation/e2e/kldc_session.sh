# Sourced by the conversation program's end-to-end scripts, after tests/support/e2e_course.sh: KLDC
# started as its menu entry starts it, keys typed into its window, and the way back to the logon.
#
#   kldc_start_by_entry    starts KLDC by the command of its menu entry; sets kldc and entry
#   key <key>              types the key into KLDC's window
#   kldc_leave_to_logon    "Q" in the menu: the main program's logon comes back and KLDC ends

kldc_start_by_entry() {
  entry=$course/share/applications/kld-course-kldc.desktop
  [ -f "$entry" ] || fail "no menu entry"
  local command
  command=$(sed -n 's/^Exec=//p' "$entry" | head -1 | sed 's/ %[fFuUick]//g')
  say "menu entry: $command"
  eval "set -- $command"
  : >"$KLD_SOUND_TRACE"
  "$@" 2>"$out/kldc.log" &
  kldc=$!
  wait_for 30 caption_shown Test || fail "no test form"
  wait_for 10 window_of $kldc >/dev/null || fail "no test window"
}

key() {
  local window
  window=$(window_of $kldc)
  [ -n "$window" ] || fail "no window to type $1 into"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key "$1"
  sleep 0.2
}

kldc_leave_to_logon() {
  key q
  wait_for 30 caption_shown KLD_Logon || fail "the main program's logon did not come back"
  wait_for 30 bash -c "! kill -0 $kldc 2>/dev/null" || fail "KLDC did not end"
  sleep 1
  shot back_to_logon
}
