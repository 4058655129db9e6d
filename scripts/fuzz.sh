#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the sanitizers, writes their seed corpora and runs each target
# for a set time (default 600 s each), then prints executions and findings per target.
# Usage: bash scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: dib point_cloud jpeg mp3)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(dib point_cloud jpeg mp3)
bash scripts/setup.sh clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DWABBALON_SANITIZE=ON -DWABBALON_FUZZ=ON -DWABBALON_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target make_seeds "${targets[@]/%/_fuzz}"
cd build-fuzz/tests/fuzz
./make_seeds seeds
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
report=""
for t in "${targets[@]}"; do
  # Findings of earlier runs are kept as test cases, not here: this run reports only its own.
  rm -rf "findings/$t"
  mkdir -p "corpus/$t" "findings/$t"
  extra=()
  # The BMP conformance suite beside the checkout, read in place, widens the decoder's start.
  [ "$t" = dib ] && for d in ../../../../shared/testdata/bmpsuite/{g,q,b}; do [ -d "$d" ] && extra+=("$d"); done
  log="fuzz-$t.log"
  set +e
  # Findings go to findings/TARGET/; the corpus grows across runs.
  SDL_AUDIODRIVER=dummy "./${t}_fuzz" "corpus/$t" "seeds/$t" "${extra[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=512 -malloc_limit_mb=512 -close_fd_mask=3 -artifact_prefix="findings/$t/" -print_final_stats=1 >"$log" 2>&1
  rc=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  found=$(find "findings/$t" -type f | wc -l)
  line=$(printf '%-12s %6ss %12s executions  %d findings  exit %d' "$t" "$seconds" "$runs" "$found" "$rc")
  echo "$line"
  report+="$line"$'\n'
  [ "$rc" -ne 0 ] || [ "$found" -ne 0 ] && status=1
done
echo
echo "fuzzing report (logs in build-fuzz/tests/fuzz/fuzz-TARGET.log, findings in build-fuzz/tests/fuzz/findings/):"
printf '%s' "$report"
exit $status
