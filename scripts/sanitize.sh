#!/usr/bin/env bash
# Builds the course with the address and undefined-behaviour sanitizers in build-asan/ and runs the
# whole test suite there: any report (a bad memory access, a member call on an object being
# destroyed, ...) fails its test. Not part of the normal test run: the build takes as long as the
# normal one, and the suite runs several times slower.
#
#     bash scripts/sanitize.sh [extra ctest arguments, e.g. -R Users]
#
# Leaks are not checked: Qt, fontconfig and the sound library keep memory until the process ends.
# scripts/asan-suppressions.txt names the one outside library whose reads are passed over.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${KLD_SANITIZE_JOBS:-$(nproc)}
# The build's own tools (the content pipeline) run instrumented too.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/scripts/asan-suppressions.txt
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DKLD_BUILD_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  "${launcher[@]}"
cmake --build build-asan --parallel "$jobs"

cd build-asan
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --timeout 1200 --parallel "$jobs" "$@"
