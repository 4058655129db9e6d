#!/usr/bin/env bash
# Installs what is missing, builds the demo and its assets, and plays it (options are passed on).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Only the demo and the files it reads: the tests wait for scripts/test.sh.
cmake --build build -j"$(nproc)" --target wabbalon assets
cd build
exec ./wabbalon "$@"
