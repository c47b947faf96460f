#!/usr/bin/env bash
# Runs every benchmark of a build folder and prints its figures. Benchmarks never fail the run.
# The start-up benchmark needs an X display: without one, the whole run goes under Xvfb.
set -uo pipefail
build=${1:-build}
if [ -z "${DISPLAY:-}" ] && [ -z "${KLD_BENCH_UNDER_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
  exec env KLD_BENCH_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$build"
fi
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
for bench in "$build"/benchmarks/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  timeout 300 "$bench" || echo "(benchmark $(basename "$bench") did not finish cleanly)"
done
exit 0
