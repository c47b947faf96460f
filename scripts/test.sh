#!/usr/bin/env bash
# Sets up a fresh machine, builds the course and runs its tests, then prints the benchmarks' figures.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset default
cmake --build --preset default --parallel "$(nproc)"

# The tests that need a real X server run under Xvfb; the rest use Qt's offscreen platform.
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset default --parallel "$(nproc)"

# The benchmarks print their figures beside their aims; the start-up one runs under Xvfb as well.
xvfb-run -a -s "-screen 0 1920x1080x24" bash scripts/benchmarks.sh build
