#!/usr/bin/env bash
# Full screen, the window and the ways the demo ends, on real X servers: the picture scaled with black bands
# and compared with headless frames of the same moments, F11 without a window manager, resizing and F11 under
# a window manager, a message box over the full-screen picture, stop signals (also while a box is up), an idle
# pause, no display at all or a stale one.
set -u
exe="$1"
match="$2"
source "$(dirname "$0")/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy WABBALON_BOXES=stderr
unset SDL_VIDEODRIVER
passed=0

# Candidates for every paused picture: the headless frames of the first 4.5 s, every 10 ms (the title cards
# move in steps of 10 ms of the demo clock).
SDL_VIDEODRIVER=offscreen "$exe" --capture "$work/frames/" --from 0 --to 4500 --fps 100 2>/dev/null ||
    fail "the headless frames could not be made"
rm -f "$work/frames/music.wav"

# start_demo ARGS...: starts the demo, sets pid and win.
start_demo() {
    "$exe" "$@" 2>"$work/err" &
    pid=$!
    win=$(window_of "Demo OpenGL")
    [ -n "$win" ] || fail "no window appeared for '$*': $(cat "$work/err")"
}

# paused_picture_matches WINDOW|root X Y WIDTH HEIGHT: pauses the demo, takes the picture, compares it.
paused_picture_matches() {
    press "$win" space
    sleep 0.5
    screenshot "$1" "$work/screen.png"
    "$match" "$work/screen.png" "$2" "$3" "$4" "$5" "$work"/frames/*.png
}

# has_geometry WINDOW "WIDTH HEIGHT X Y"
has_geometry() { [ "$(geometry "$1")" = "$2" ]; }

escape_ends_with_0() {
    press "$win" Escape
    wait_exit "$pid" 1
    [ "$status" = 0 ] || fail "$1: Escape gave status $status, expected 0 within a second"
    grep -q '^\[' "$work/err" && fail "$1: a message box was shown: $(cat "$work/err")"
    return 0
}

# The default run on a screen without any 640x480 mode: a 1440x1080 picture between black bands.
start_x 1920x1080
start_demo
sleep 1.5
[ "$(geometry "$win")" = "1920 1080 0 0" ] || fail "full screen at 1920x1080: the window is $(geometry "$win")"
paused_picture_matches root 240 0 1440 1080 || fail "full screen at 1920x1080: the picture is not the frame, scaled"
escape_ends_with_0 "full screen at 1920x1080"
echo "ok: full screen on a 1920x1080 screen shows the frame scaled to 1440x1080 between black bands"
passed=$((passed + 1))

# On a 640x480 screen the picture is the whole screen.
start_x 640x480
start_demo
sleep 1.5
paused_picture_matches root 0 0 640 480 || fail "full screen at 640x480: the picture does not fill the screen"
escape_ends_with_0 "full screen at 640x480"
echo "ok: full screen on a 640x480 screen fills it"
passed=$((passed + 1))

# Without a window manager F11 and Alt+Enter leave full screen for a window and come back to it.
start_x 1280x1024
start_demo
wait_lit "$win" || fail "no window manager: nothing was drawn"
for key in F11 alt+Return; do
    xdotool key "$key"
    within 10 has_geometry "$win" "640 480 320 272" || fail "no window manager: $key did not open a window: $(geometry "$win")"
    xdotool key "$key"
    within 10 has_geometry "$win" "1280 1024 0 0" || fail "no window manager: $key did not come back to full screen: $(geometry "$win")"
done
escape_ends_with_0 "no window manager"
echo "ok: without a window manager F11 and Alt+Enter switch to a window and back to full screen"
passed=$((passed + 1))

# Under a window manager: --windowed opens centred, resizes with the picture letterboxed, F11 and Alt+Enter
# switch to full screen and back.
start_x 1920x1080 wm
start_demo --windowed
sleep 1
read -r w h x y <<<"$(geometry "$win")"
[ "$w $h" = "640 480" ] || fail "--windowed: the window is ${w}x${h}, expected 640x480 on a 1920x1080 screen"
[ $(((x + w / 2 - 960) ** 2 + (y + h / 2 - 540) ** 2 < 40 ** 2)) = 1 ] || fail "--windowed: the window is not centred: $x,$y"
xdotool windowsize "$win" 1000 500
sleep 1
[ "$(geometry "$win" | cut -d' ' -f1,2)" = "1000 500" ] || fail "the window could not be resized: $(geometry "$win")"
paused_picture_matches "$win" 166 0 667 500 || fail "resized to 1000x500: the picture is not 667x500, centred"
press "$win" space
# Under the window manager keys go to the window with the focus, as a hand types them.
for key in F11 alt+Return; do
    xdotool key "$key"
    sleep 1
    [ "$(geometry "$win")" = "1920 1080 0 0" ] || fail "$key did not switch to full screen: $(geometry "$win")"
    xdotool key "$key"
    sleep 1
    [ "$(geometry "$win" | cut -d' ' -f1,2)" != "1920 1080" ] || fail "$key did not switch back to the window"
done
escape_ends_with_0 "--windowed"
echo "ok: --windowed opens 640x480 centred, letterboxes a 1000x500 window, F11 and Alt+Enter switch both ways"
passed=$((passed + 1))

# A data folder with one texture missing: its box comes while the window is already up.
mkdir -p "$work/broken"
cp -r "$(dirname "$exe")/data" "$(dirname "$exe")/Font" "$work/broken/"
rm "$work/broken/data/sky.jpg"

# The box stands above the full-screen picture; once it is dismissed the demo goes on, in full screen.
# A fresh server: the window manager keeps a grab on Escape after the demo above ended on a synthetic Escape.
start_x 1920x1080 wm
unset WABBALON_BOXES
start_demo --data-dir "$work/broken"
box=$(box_of "Fichier introuvable !")
[ -n "$box" ] || fail "no box for the missing texture"
top=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n1)
[ "$((top))" = "$((box))" ] || fail "the box is not above everything: top is $top, the box $box"
press focused Return
sleep 1
kill -0 "$pid" 2>/dev/null || fail "dismissing the box ended the demo"
[ "$(geometry "$win")" = "1920 1080 0 0" ] || fail "after the box the demo left full screen: $(geometry "$win")"
a=$(xwd -id "$win" -silent | md5sum)
sleep 0.3
[ "$a" != "$(xwd -id "$win" -silent | md5sum)" ] || fail "after the box the picture stands still"
export WABBALON_BOXES=stderr
press focused Escape
wait_exit "$pid" 1
[ "$status" = 0 ] || fail "Escape after the box: status $status"
echo "ok: a box shows above the full-screen picture, and the demo plays on in full screen after it"
passed=$((passed + 1))

# SIGINT while the box is up ends every process of the demo within a second, with status 130.
start_x 1024x768
unset WABBALON_BOXES
"$exe" --windowed --data-dir "$work/broken" 2>"$work/err" &
pid=$!
box=$(box_of "Fichier introuvable !")
[ -n "$box" ] || fail "no box for the missing texture (no window manager)"
boxes=$(children_of "$pid")
[ -n "$boxes" ] || fail "the box is not shown by a process of the demo's own"
kill -INT "$pid"
wait_exit "$pid" 1
[ "$status" = 130 ] || fail "SIGINT with a box up: status $status, expected 130 within a second"
for b in $boxes; do
    # Each box leads a process group of its own: none of it may go on running.
    for _ in $(seq 20); do group_alive "$b" || break; sleep 0.05; done
    if group_alive "$b"; then
        kill -KILL -- "-$b"
        fail "the box's process outlived the demo"
    fi
done
export WABBALON_BOXES=stderr
echo "ok: SIGINT while a box is up ends the demo and its box within a second, status 130"
passed=$((passed + 1))

# SIGTERM and SIGHUP while drawing: the normal shutdown, status 128 + the signal's number.
for signal in TERM:143 HUP:129; do
    start_demo --windowed
    sleep 0.5
    kill -"${signal%:*}" "$pid"
    wait_exit "$pid" 1
    [ "$status" = "${signal#*:}" ] || fail "SIG${signal%:*}: status $status, expected ${signal#*:} within a second"
done
echo "ok: SIGTERM and SIGHUP end the demo within a second with 143 and 129"
passed=$((passed + 1))

# Paused, the loop waits for events instead of spinning.
start_demo --windowed
sleep 0.5
press "$win" space
sleep 0.5
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
before=$(ticks)
sleep 3
spent=$(($(ticks) - before))
hz=$(getconf CLK_TCK)
[ $((spent * 100 / hz)) -lt 15 ] || fail "paused for 3 s the demo used $((spent * 1000 / hz)) ms of CPU time"
escape_ends_with_0 "paused"
echo "ok: paused for 3 s the demo used $((spent * 1000 / hz)) ms of CPU time"
passed=$((passed + 1))

# No display to be had: one line saying so and status 1 within a second; no complaint from the libraries
# probing for one, no box helper started, no box text repeating it.
stop_x
stale=90
while [ -e "/tmp/.X$stale-lock" ] || [ -e "/tmp/.X11-unix/X$stale" ]; do stale=$((stale + 1)); done
mkdir -p -m 700 "$work/runtime"
while IFS='|' read -r what environment; do
    for args in "" "--windowed"; do
        env -u WABBALON_BOXES -u DISPLAY -u WAYLAND_DISPLAY $environment "$exe" $args 2>"$work/err" &
        pid=$!
        wait_exit "$pid" 1
        [ "$status" = 1 ] || fail "$what ($args): status $status, expected 1 within a second"
        [ "$(wc -l <"$work/err")" = 1 ] && grep -q "^wabbalon: no display: " "$work/err" ||
            fail "$what ($args): not one line saying there is no display: $(cat "$work/err")"
    done
done <<EOF
DISPLAY and WAYLAND_DISPLAY unset|XDG_RUNTIME_DIR=$work/runtime
DISPLAY, WAYLAND_DISPLAY and XDG_RUNTIME_DIR unset|-u XDG_RUNTIME_DIR
a stale DISPLAY|-u XDG_RUNTIME_DIR DISPLAY=:$stale
a stale WAYLAND_DISPLAY|XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=wayland-stale
EOF
echo "ok: with no display, or a stale one, the demo says so in one line and exits 1"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
