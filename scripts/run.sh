#!/usr/bin/env bash
# Sets up a fresh machine, builds the course, installs it into the course folder and starts it.
#
# The course folder is $KLD_COURSE_DIR, or ~/.local/share/kld. Installing lays it out: the programs,
# the data file (with a new random password in the private settings file), and the course's entry
# in the desktop's menu. The first run opens the set-up screen, where the first administrator is
# named; every later run starts the course at its logon.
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

if build/tools/makedata/kld-makedata --course "$course" --has-admin; then
  exec "$course/SRC/KLD.lge"
fi
exec "$course/SRC/KLDSetup.lge"
