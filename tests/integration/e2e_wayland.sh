#!/usr/bin/env bash
# A native Wayland window on a compositor that draws no title bars (weston, in a window of an X server): the
# demo's window must get libdecor's decoration plugin, or it cannot be moved or closed with the mouse.
set -u
exe="$1"
source "$(dirname "$0")/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy WABBALON_BOXES=stderr
start_x 1280x1024
start_weston 1024x768

SDL_VIDEODRIVER=wayland "$exe" --windowed 2>"$work/err" &
pid=$!
# libdecor loads its plugin while SDL sets up Wayland, or says it found none and goes on without.
plugin_loaded() { grep -q '/libdecor/plugins-1/' "/proc/$pid/maps" 2>/dev/null; }
for _ in $(seq 200); do
    plugin_loaded && break
    grep -q 'No plugins found' "$work/err" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
plugin_loaded || fail "no decoration plugin in the demo's window: $(cat "$work/err")"
kill -TERM "$pid"
wait_exit "$pid" 2
[ "$status" = 143 ] || fail "SIGTERM: status $status, expected 143: $(cat "$work/err")"
echo "ok: a native Wayland window is decorated by libdecor's plugin"
echo "1 passed, 0 failed"
