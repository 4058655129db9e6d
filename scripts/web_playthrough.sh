#!/usr/bin/env bash
# Plays the whole web page in headless Chromium (about three minutes) and prints the frame rate per scene;
# fails on a console error or an early or missing end. Builds the page first when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/page/wabbalon.js ] || bash scripts/web.sh
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund --silent)
node tests/web/playthrough.mjs build-web/page
