#!/usr/bin/env bash
# Sets up a fresh machine, builds the course and runs its tests, then prints the benchmarks' figures.
# Each phase's time is printed as it ends, and all of them together when the script ends.
set -euo pipefail
cd "$(dirname "$0")/.."

phase_times=()
print_phase_times() {
  [ "${#phase_times[@]}" -gt 0 ] || return 0
  echo "== Phase times"
  printf '%s\n' "${phase_times[@]}"
}
trap print_phase_times EXIT

# run_phase <name> <command>...: runs the command and notes how long it took.
run_phase() {
  local name=$1
  shift
  local start=$SECONDS
  "$@"
  local took=$((SECONDS - start))
  phase_times+=("$(printf '%-15s %3dm %02ds' "$name" $((took / 60)) $((took % 60)))")
  echo "== $name: $((took / 60))m $((took % 60))s"
}

jobs=$(nproc)
run_phase "set-up" bash scripts/setup.sh
# The tests and benchmarks are built, whatever an earlier scripts/run.sh left in the cache.
run_phase "configure" cmake --preset default -DKLD_BUILD_TESTS=ON -DKLD_BUILD_BENCHMARKS=ON
run_phase "content build" cmake --build --preset default --parallel "$jobs" --target kld_all_content
run_phase "code build" cmake --build --preset default --parallel "$jobs"

# The tests that need a real X server run under Xvfb; the rest use Qt's offscreen platform.
run_phase "tests" xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset default --parallel "$jobs"

# The benchmarks print their figures beside their aims; the start-up one runs under Xvfb as well.
run_phase "benchmarks" xvfb-run -a -s "-screen 0 1920x1080x24" bash scripts/benchmarks.sh build
