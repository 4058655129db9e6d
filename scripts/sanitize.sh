#!/usr/bin/env bash
# Builds the demo and its tests with AddressSanitizer and UndefinedBehaviorSanitizer, runs the tests, frames
# of several scenes, and one whole run through the normal loop with its music, checked for leaks at exit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DWABBALON_SANITIZE=ON
cmake --build build-asan -j"$(nproc)"
# Mesa's libraries are preloaded so they stay mapped after SDL unloads them: their own leaks are then
# named in the reports and suppressed, and only the demo's would remain.
lib=/usr/lib/$(gcc -print-multiarch)
export LD_PRELOAD="$lib/libEGL.so.1 $lib/libEGL_mesa.so.0 $lib/libGLX_mesa.so.0 $lib/dri/swrast_dri.so"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:verify_asan_link_order=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -R '^[A-Z]' -E 'end_to_end'
cd build-asan
for at in 30000 60000 125000; do
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy WABBALON_BOXES=stderr ./wabbalon --shot "$at" "sanitized-$at.png" --fps 20
done
echo "sanitized headless run at 30, 60 and 125 s: no report"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy WABBALON_BOXES=stderr ./wabbalon --frame-clock --fps 10
echo "sanitized whole run, 0 to 170 s with music, leak check at exit: no report"
