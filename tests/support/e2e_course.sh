# Sourced by the end-to-end scripts (bash, under xvfb-run): an installed course in a folder of its
# own, with sound to SDL's disk driver without delay and the sound trace in the output folder, and
# the helpers that drive the programs on the display as a learner would.
#
#   e2e_course <build folder> <output folder>   sets work, course and out, and the environment
#   e2e_install <learner code>                   installs the course with one learner, "Ann Lee",
#                                                password Clave7; prints nothing
#   e2e_log_on_and_leave                         the learner logs on in the main program and leaves

e2e_course() {
  build=$(cd "$1" && pwd)
  out=$(mkdir -p "$2" && cd "$2" && pwd)
  work=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
  course=$work/course
  export KLD_COURSE_DIR=$course
  export KLD_CAPTION_DIR=$work/captions
  export KLD_SOUND_TRACE=$out/trace.txt
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 SDL_DISKAUDIOFILE=$work/audio.raw
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  export XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
  unset QT_QPA_PLATFORM KLD_DATA_PASSWORD KLD_DEVELOPER_COMPUTERS
  mkdir -p -m 700 "$KLD_CAPTION_DIR" "$course"
  rm -f "$KLD_SOUND_TRACE"
}

fail() { echo "FAILED: $*" >&2; exit 1; }
say() { echo "[$(date +%T)] $*"; }

# The installation makes the data file with the course's content; the first administrator is the
# learner, as the set-up screen names them.
e2e_install() {
  cmake --install "$build" --prefix "$course" >/dev/null
  printf 'Ann Lee\n%s\nClave7\n' "$1" | "$build/tools/makedata/kld-makedata" --course "$course" --first-admin >/dev/null
}

wait_for() { # <seconds> <command...>: true once the command succeeds
  local until=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.05
  done
}
caption_shown() { grep -qsF -- "\"$1\"" "$KLD_CAPTION_DIR"/*.captions; }
traced() { grep -qsx -- "$1" "$KLD_SOUND_TRACE"; }
trace_lines() { [ -f "$KLD_SOUND_TRACE" ] && wc -l <"$KLD_SOUND_TRACE" || echo 0; }
window_of() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1; }
origin_of() { # <window>: "x y" of its top-left corner
  xdotool getwindowgeometry "$1" | sed -n 's/ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p'
}
shot() { import -window root "$out/$1.png"; say "screenshot $1.png"; }
at() { # <x> <y> on the form: the screen point
  echo $((form_x + $1)) $((form_y + $2))
}
point() { xdotool mousemove $(at "$1" "$2"); sleep "${3:-0.15}"; }
click() { point "$1" "$2" 0.05; xdotool click 1; sleep 0.2; }
alive() { kill -0 "$1" 2>/dev/null; }

e2e_log_on_and_leave() {
  say "main program"
  "$course/SRC/KLD.lge" 2>"$out/kld.log" &
  local kld=$!
  wait_for 30 caption_shown KLD_Logon || fail "no logon"
  wait_for 10 window_of $kld >/dev/null || fail "no logon window"
  sleep 1
  read -r form_x form_y < <(origin_of "$(window_of $kld)")
  click 579 368                   # the password box
  xdotool type --delay 40 Clave7
  xdotool key Return
  wait_for 10 grep -qsxE '\$THANKYOU(_S)?' "$KLD_SOUND_TRACE" || fail "the password was not taken"
  sleep 0.5
  [ "${1:-}" = shot ] && shot logon_lessons
  # The lesson list is open; the first click closes it, the second is on the shut-down button.
  click 940 614
  alive $kld && click 940 614     # the learner leaves
  wait_for 10 bash -c "! kill -0 $kld 2>/dev/null" || fail "the main program did not end"
}
