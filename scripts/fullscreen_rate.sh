#!/usr/bin/env bash
# The frames the demo really presents per scene in full screen, swaps included, on an X server of its own
# (Xvfb, so Mesa's software renderer): the figure beside the benchmark's. After a build:
#   bash scripts/fullscreen_rate.sh [WIDTHxHEIGHT] [demo options]      (default 1920x1080)
set -euo pipefail
size=${1:-1920x1080}
shift || true
exe="$(cd "$(dirname "$0")/.." && pwd)/build/wabbalon"
[ -x "$exe" ] || { echo "build the demo first: $exe is missing"; exit 1; }
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "no X server could be started: $(cat "$work/xvfb.log")"; exit 1; }
echo "full screen on a ${size} X server; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
DISPLAY=":$(head -n1 "$work/display")" SDL_AUDIODRIVER=dummy "$exe" --frame-report "$@"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
