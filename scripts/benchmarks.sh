#!/usr/bin/env bash
# Runs every benchmark of a build folder and prints its figures. Benchmarks never fail the run.
set -uo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
for bench in "$build"/benchmarks/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  timeout 300 "$bench" || echo "(benchmark $(basename "$bench") did not finish cleanly)"
done
exit 0
