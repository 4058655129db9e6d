#!/usr/bin/env bash
# Plays the demo in a window under Xvfb and drives it with real key events and a real window close.
set -u
exe="$1"
close_window="$2"
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display SDL_AUDIODRIVER=dummy WABBALON_BOXES=stderr
unset SDL_VIDEODRIVER
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

fail() { echo "FAIL: $*"; exit 1; }

window_of() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --sync --onlyvisible --name "Demo OpenGL" 2>/dev/null | head -n1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

# Waits up to the given seconds for the demo to end; sets status to its exit status or "timeout".
wait_exit() {
    local pid=$1 seconds=$2
    for _ in $(seq $((seconds * 20))); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            status=$?
            return
        fi
        sleep 0.05
    done
    kill -9 "$pid"
    status=timeout
}

# Space pauses and resumes; Escape ends with status 0 within a second.
"$exe" --windowed 2>"$work/err1" &
pid=$!
win=$(window_of)
[ -n "$win" ] || fail "no window appeared: $(cat "$work/err1")"
xdotool windowfocus --sync "$win"
picture() { xwd -id "$win" -silent | md5sum; }
# Held for a tenth of a second, as a hand presses: a press and release that both land between two reads
# of the keys is a tap, which the demo rightly ignores.
press() { xdotool keydown --window "$win" "$1"; sleep 0.1; xdotool keyup --window "$win" "$1"; }
moving() { local a b; a=$(picture); sleep 0.3; b=$(picture); [ "$a" != "$b" ]; }
moving || fail "the title cards do not move before the pause"
press space; sleep 0.3
kill -0 $pid || fail "space ended the demo"
moving && fail "the picture still moves after Space"
press space; sleep 0.3
kill -0 $pid || fail "second space ended the demo"
moving || fail "the picture does not move again after the second Space"
press Escape
wait_exit $pid 1
[ "$status" = 0 ] || fail "Escape: exit status $status, expected 0 within a second"
echo "ok: Space pauses and resumes, Escape exits 0"

# Closing the window ends it with status 0.
"$exe" --windowed 2>"$work/err2" &
pid=$!
win=$(window_of)
[ -n "$win" ] || fail "no window appeared the second time"
"$close_window" "$win"
wait_exit $pid 2
[ "$status" = 0 ] || fail "window close: exit status $status, expected 0"
echo "ok: closing the window exits 0"
echo "2 passed, 0 failed"
