#!/usr/bin/env bash
# Plays the demo in a window under Xvfb and drives it with real key events and a real window close.
set -u
exe="$1"
close_window="$2"
source "$(dirname "$0")/e2e_lib.sh"
start_x 1024x768
export SDL_AUDIODRIVER=dummy WABBALON_BOXES=stderr
unset SDL_VIDEODRIVER

# Space pauses and resumes; Escape ends with status 0 within a second.
"$exe" --windowed 2>"$work/err1" &
pid=$!
win=$(window_of "Demo OpenGL")
[ -n "$win" ] || fail "no window appeared: $(cat "$work/err1")"
xdotool windowfocus --sync "$win"
picture() { xwd -id "$win" -silent | md5sum; }
moving() { local a b; a=$(picture); sleep 0.3; b=$(picture); [ "$a" != "$b" ]; }
wait_lit "$win" || fail "nothing was drawn in the window within 20 s"
moving || fail "the title cards do not move before the pause"
press "$win" space; sleep 0.3
kill -0 $pid || fail "space ended the demo"
moving && fail "the picture still moves after Space"
press "$win" space; sleep 0.3
kill -0 $pid || fail "second space ended the demo"
moving || fail "the picture does not move again after the second Space"
press "$win" Escape
wait_exit $pid 1
[ "$status" = 0 ] || fail "Escape: exit status $status, expected 0 within a second"
echo "ok: Space pauses and resumes, Escape exits 0"

# Closing the window ends it with status 0.
"$exe" --windowed 2>"$work/err2" &
pid=$!
win=$(window_of "Demo OpenGL")
[ -n "$win" ] || fail "no window appeared the second time"
"$close_window" "$win"
wait_exit $pid 2
[ "$status" = 0 ] || fail "window close: exit status $status, expected 0"
echo "ok: closing the window exits 0"
echo "2 passed, 0 failed"
