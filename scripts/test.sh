#!/usr/bin/env bash
# Installs what is missing, builds the demo, its assets and its tests, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
suite=$(cd .. && pwd)/shared/testdata/bmpsuite
[ -d "$suite" ] || echo "skipped: the BMP conformance suite tests, as $suite is missing"
