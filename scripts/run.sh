#!/usr/bin/env bash
# Sets up a fresh machine, builds the course, installs it into the course folder and starts it.
#
# The course folder is $KLD_COURSE_DIR, or ~/.local/share/kld. The first run creates the data file
# (with a new random password in the private settings file) and asks for the first administrator.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default
cmake --build --preset default --parallel "$(nproc)"

course=${KLD_COURSE_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/kld}
export KLD_COURSE_DIR=$course
mkdir -p "$course"
chmod 700 "$course"
cmake --install build --prefix "$course" >/dev/null

makedata=build/tools/makedata/kld-makedata
if [ ! -f "$course/SRC/KLDSDS.lge" ]; then
  "$makedata" --course "$course" --data data >/dev/null
fi

# The course has no users until someone names the first administrator (status 1); status 2 means
# that the data file or the settings cannot be read, and kld-makedata has said why.
admin=0
"$makedata" --course "$course" --has-admin || admin=$?
if [ "$admin" -eq 2 ]; then
  exit 1
fi
if [ "$admin" -eq 1 ]; then
  echo "The course needs its first administrator."
  read -r -p "First and last name: " name
  read -r -p "Learner code (1 English, 2 Spanish as a second language, 3 Español, 4 Inglés como segunda lengua) [1]: " code
  read -r -s -p "Password: " password
  echo
  printf '%s\n%s\n%s\n' "$name" "${code:-1}" "$password" | "$makedata" --course "$course" --first-admin
fi

exec "$course/SRC/KLD.lge"
