#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a normal build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$here/scripts/setup.sh" build
ctest --test-dir "$here/build" --output-on-failure -j "$jobs" --timeout 300
# The art program runs during the build; the font library it draws text with keeps
# caches alive until exit, which the leak checker would report.
ASAN_OPTIONS=detect_leaks=0 "$here/scripts/setup.sh" build-sanitize -DSERENIGMA_SANITIZE=ON -DSERENIGMA_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$jobs" --timeout 600
