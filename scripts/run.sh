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
# A learner's build: the programs and their content, without the tests and benchmarks.
cmake --preset default -DKLD_BUILD_TESTS=OFF -DKLD_BUILD_BENCHMARKS=OFF
cmake --build --preset default --parallel "$(nproc)"

course=${KLD_COURSE_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/kld}
export KLD_COURSE_DIR=$course
cmake -DKLD_COURSE_FOLDER="$course" -P cmake/KldCourseGuard.cmake   # a new, empty or course folder only
mkdir -p "$course"
chmod 700 "$course"
# Stripped: the course folder holds no debug information.
cmake --install build --prefix "$course" --strip >/dev/null

# Status 1: the course has no administrator yet, and the set-up names one; status 2: the data file
# or the settings cannot be read, and kld-makedata has said why.
admin=0
build/tools/makedata/kld-makedata --course "$course" --has-admin || admin=$?
if [ "$admin" -eq 2 ]; then
  exit 1
fi
if [ "$admin" -eq 1 ]; then
  exec "$course/SRC/KLDSetup.lge"
fi
exec "$course/SRC/KLD.lge"
