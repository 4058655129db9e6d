#!/usr/bin/env bash
# The window keeps its picture and answers the desktop when nothing is drawn: a paused picture covered by
# another window, resized or switched to full screen and back; a message box up over the full-screen picture,
# which must be seen and take the keys whatever the window manager.
set -u
exe="$1"
probe="$2"
close_window="$3"
source "$(dirname "$0")/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy WABBALON_BOXES=stderr
unset SDL_VIDEODRIVER

# window_md5 WINDOW: a fingerprint of what the window shows on the screen.
window_md5() { xwd -id "$1" -silent | md5sum | cut -d' ' -f1; }

# shows WINDOW MD5: whether the window shows that picture.
shows() { [ "$(window_md5 "$1")" = "$2" ]; }

# black X Y WIDTH HEIGHT: whether that part of the screen is black all over.
black() {
    xwd -root -silent >"$work/root.xwd" &&
        [ -z "$(ffmpeg -loglevel error -i "$work/root.xwd" -vf "crop=$3:$4:$1:$2" -f rawvideo -pix_fmt gray - |
            tr -d '\000' | head -c1)" ]
}

# screen_differs MD5: whether the screen no longer shows that picture: the demo draws.
screen_differs() { [ "$1" != "$(xwd -root -silent | md5sum)" ]; }

# A paused picture under a window manager: covered and uncovered, resized, F11 there and back. The screen is
# wider than 4:3, so full screen has black bands beside the picture.
start_x 1280x720 wm
"$exe" --windowed 2>"$work/err" &
pid=$!
win=$(window_of "Demo OpenGL")
[ -n "$win" ] || fail "no window appeared: $(cat "$work/err")"
wait_lit "$win" || fail "the window never showed a picture"
press "$win" space
# Paused once two looks a while apart see the same picture.
for _ in $(seq 50); do
    paused=$(window_md5 "$win")
    sleep 0.3
    [ "$paused" = "$(window_md5 "$win")" ] && break
    paused=""
done
[ -n "$paused" ] || fail "Space did not pause the picture"
read -r w h x y <<<"$(geometry "$win")"
"$probe" cover "$x" "$y" "$w" "$h" || fail "the window could not be covered"
within 5 shows "$win" "$paused" || fail "paused and uncovered: the picture did not come back"
echo "ok: a paused picture comes back after another window covered it"

xdotool windowsize "$win" 900 400
for _ in $(seq 50); do [ "$(geometry "$win" | cut -d' ' -f1,2)" = "900 400" ] && break; sleep 0.1; done
xdotool windowsize "$win" "$w" "$h"
for _ in $(seq 50); do [ "$(geometry "$win" | cut -d' ' -f1,2)" = "$w $h" ] && break; sleep 0.1; done
within 5 shows "$win" "$paused" || fail "paused and resized there and back: the picture did not come back"
echo "ok: a paused picture comes back at the window's size after a resize"

xdotool key F11
for _ in $(seq 50); do [ "$(geometry "$win")" = "1280 720 0 0" ] && break; sleep 0.1; done
[ "$(geometry "$win")" = "1280 720 0 0" ] || fail "F11 did not switch to full screen: $(geometry "$win")"
# Full screen: the paused picture fills the screen's height between black bands, never the screen's white.
within 5 black 0 0 160 720 || fail "paused in full screen: the band left of the picture is not black"
xdotool key F11
for _ in $(seq 50); do [ "$(geometry "$win" | cut -d' ' -f1,2)" = "$w $h" ] && break; sleep 0.1; done
within 5 shows "$win" "$paused" || fail "paused, F11 there and back: the picture did not come back"
kill -0 "$pid" 2>/dev/null || fail "the demo ended while paused"
press "$win" Escape
wait_exit "$pid" 2
[ "$status" = 0 ] || fail "Escape while paused: status $status"
echo "ok: a paused picture is shown in full screen and again in the window after F11 there and back"

# Two textures missing: two boxes, one after the other, over the full-screen window.
mkdir -p "$work/broken"
cp -r "$(dirname "$exe")/data" "$(dirname "$exe")/Font" "$work/broken/"
rm "$work/broken/data/sky.jpg" "$work/broken/data/1.jpg"
cp -r "$work/broken" "$work/broken1"
cp "$(dirname "$exe")/data/1.jpg" "$work/broken1/data/"

# box_gone BOX: waits up to 5 s for the box to leave the screen.
box_gone() {
    for _ in $(seq 50); do
        xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
        sleep 0.1
    done
    return 1
}

start_x 1024x768 wm
unset WABBALON_BOXES
"$exe" --data-dir "$work/broken" 2>"$work/err" &
pid=$!
win=$(window_of "Demo OpenGL")
[ -n "$win" ] || fail "no window appeared with a box to come: $(cat "$work/err")"
box=$(box_of "Fichier introuvable !")
[ -n "$box" ] || fail "no box for the first missing texture"
"$probe" ping "$win" 3000 || fail "with a box up the demo's window does not answer the window manager's ping"
echo "ok: with a box up the demo's window answers the window manager's ping"
# Where the window's top left corner is now: some window managers see it leave full screen while the box is up.
read -r _ _ x y <<<"$(geometry "$win")"
"$probe" cover "$x" "$y" 100 100 || fail "the window could not be covered"
within 5 black "$x" "$y" 100 100 || fail "with a box up, a part of the window covered and uncovered was not painted again"
echo "ok: with a box up the window is painted again after another window covered it"
# Keys that reach the demo's window while the box is up are not the demo's.
press "$win" space
press "$win" Escape
press focused Return
box_gone "$box" || fail "Return did not dismiss the first box"
box=$(box_of "Fichier introuvable !")
[ -n "$box" ] || fail "no box for the second missing texture"
press focused Return
box_gone "$box" || fail "Return did not dismiss the second box"
before=$(xwd -root -silent | md5sum)
within 5 screen_differs "$before" || fail "after the boxes the demo is paused or gone: keys sent while a box was up acted on it"
kill -0 "$pid" 2>/dev/null || fail "after the boxes the demo ended: keys sent while a box was up acted on it"
"$close_window" "$win"
wait_exit "$pid" 2
[ "$status" = 0 ] || fail "closing the window after the boxes: status $status"
echo "ok: Space and Escape sent while a box is up neither pause nor end the demo"

# A close request while a box is up ends the demo once the box is gone.
"$exe" --data-dir "$work/broken1" 2>"$work/err" &
pid=$!
win=$(window_of "Demo OpenGL")
box=$(box_of "Fichier introuvable !")
[ -n "$box" ] || fail "no box for the first missing texture"
"$close_window" "$win"
press focused Return
box_gone "$box" || fail "Return did not dismiss the box"
wait_exit "$pid" 5
[ "$status" = 0 ] || fail "the window closed while a box was up: status $status, expected 0 once the box is gone"
echo "ok: the window closed while a box is up ends the demo once the box is gone"

# Full screen under window managers, one of which keeps every other window behind a full-screen one: the box
# shows and takes the keys, and the demo stays full screen, without its title bar, meanwhile and after.
# full_screen WHAT: the demo's window covers the screen and the window manager holds it full screen.
full_screen() {
    for _ in $(seq 50); do [ "$(geometry "$win")" = "1024 768 0 0" ] && break; sleep 0.1; done
    [ "$(geometry "$win")" = "1024 768 0 0" ] || fail "$1: the window is not full screen: $(geometry "$win")"
    xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN ||
        fail "$1: the window manager does not hold the demo full screen"
}

for manager in wm i3; do
    if ! command -v "${manager/wm/openbox}" >/dev/null; then
        echo "skipped: ${manager/wm/openbox} is not installed"
        continue
    fi
    start_x 1024x768 "$manager"
    "$exe" --data-dir "$work/broken1" 2>"$work/err" &
    pid=$!
    win=$(window_of "Demo OpenGL")
    box=$(box_of "Fichier introuvable !")
    [ -n "$box" ] || fail "$manager: the box is not on the screen over the full-screen demo"
    top=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | tail -n1)
    [ "$((top))" = "$((box))" ] || fail "$manager: the box is not above everything: top is $top, the box $box"
    full_screen "$manager: while the box is up"
    [ "$(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*')" != "$(printf '0x%x' "$win")" ] ||
        fail "$manager: the demo's window has the keys while the box is up"
    press focused Return
    box_gone "$box" || fail "$manager: Return did not reach the box"
    full_screen "$manager: after the box"
    "$close_window" "$win"
    wait_exit "$pid" 2
    [ "$status" = 0 ] || fail "$manager: closing the window after the box: status $status"
    echo "ok: $manager: a box over the full-screen demo is seen and takes the keys, the demo stays full screen"
done
