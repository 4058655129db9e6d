#!/usr/bin/env bash
# Installs what is missing, builds the demo, its assets, its tests and the web page, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh chromium
command -v npm > /dev/null || bash scripts/setup.sh npm
bash scripts/web.sh
(cd tests/web && npm ci --no-audit --no-fund --silent)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
suite=$(cd .. && pwd)/shared/testdata/bmpsuite
[ -d "$suite" ] || echo "skipped: the BMP conformance suite tests, as $suite is missing"
