#!/usr/bin/env bash
# The Windows zip under Wine on Xvfb, against the Linux build of the same tree: --version; frames at three
# moments equal to Linux's; a half-second recording from a folder with a non-ASCII name, started from another
# working folder, whose WAV equals Linux's; the default run full screen between black bands, ended with 0 by
# Escape; a missing texture reported on stderr by a headless run, and in a box owned by the full-screen window
# by a live one, the demo going on either way. Every Wine command runs under a timeout in a Wine prefix of
# its own, whose server is ended at the end.
# usage: wine_test.sh build-win/wabbalon-VERSION-win64.zip LINUX_BUILD_FOLDER
set -u
[ $# -eq 2 ] || { echo "usage: wine_test.sh ZIP LINUX_BUILD_FOLDER" >&2; exit 2; }
zip=$(realpath "$1")
linux=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../integration/e2e_lib.sh"
trap 'wineserver -k 2>/dev/null; stop_x; rm -rf "$work"' EXIT
export WINEPREFIX=$work/wine WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all SDL_AUDIODRIVER=dummy \
    WABBALON_BOXES=stderr LC_ALL=C.UTF-8
unset SDL_VIDEODRIVER
passed=0

# Frames compared at the same moments and frame rate on both systems.
moments="3000 60000 140000"
fps=10

python3 -m zipfile -e "$zip" "$work" || fail "the zip could not be unpacked"
app=$(find "$work" -maxdepth 1 -name 'wabbalon-*-win64' -type d)
[ -f "$app/data/Vroké.mp3" ] || fail "the zip does not hold data/Vroké.mp3 under its own name"
# Wine's desktop process starts with the first Wine command and keeps the display it found then.
start_x 1920x1080
timeout 300 wineboot -i >"$work/wineboot.log" 2>&1 || fail "no Wine prefix could be made: $(cat "$work/wineboot.log")"

expected=$("$linux/wabbalon" --version)
version=$(timeout 60 wine "$app/wabbalon.exe" --version) || fail "--version ended with status $?"
# Windows ends printed lines with CR LF.
version=${version%$'\r'}
[ "$version" = "$expected" ] || fail "--version printed '$version', Linux's prints '$expected'"
echo "ok: --version prints $version"
passed=$((passed + 1))

mkdir -p "$work/linux" "$work/windows"
for at in $moments; do
    SDL_VIDEODRIVER=offscreen "$linux/wabbalon" --shot "$at" "$work/linux/$at.png" --fps $fps ||
        fail "Linux could not draw the frame at $at ms"
    # Started from the work folder: the data is found beside the program.
    (cd "$work" && timeout 600 wine "$app/wabbalon.exe" --shot "$at" "windows\\$at.png" --fps $fps) 2>"$work/err" ||
        fail "--shot $at: status $?: $(cat "$work/err")"
    same=$(python3 "$here/frames.py" "$work/linux/$at.png" "$work/windows/$at.png") ||
        fail "the frame at $at ms is not Linux's: $same"
    echo "ok: the frame at $at ms is Linux's: $same"
done
passed=$((passed + 1))

# A data folder behind a name in three scripts, reached from elsewhere: the program's own path, the asset
# paths and the music's file name all go through the wide-character calls.
far="$work/Démo ünïcode 鴨/wabbalon"
mkdir -p "$far" "$work/elsewhere"
cp -r "$app/." "$far/"
SDL_VIDEODRIVER=offscreen "$linux/wabbalon" --capture "$work/linux/rec/" --from 30000 --to 30500 --fps $fps 2>/dev/null ||
    fail "Linux could not record"
(cd "$work/elsewhere" && timeout 600 wine "$far/wabbalon.exe" --capture 'rec\' --from 30000 --to 30500 --fps $fps) \
    2>"$work/err" || fail "--capture from the non-ASCII folder: status $?: $(cat "$work/err")"
cmp -s "$work/linux/rec/music.wav" "$work/elsewhere/rec/music.wav" ||
    fail "the recording's music.wav is not Linux's ($(stat -c %s "$work/elsewhere/rec/music.wav" 2>&1) bytes)"
frames=$(find "$work/elsewhere/rec" -name 'frame*.png' | wc -l)
[ "$frames" = 5 ] || fail "the half second at $fps fps gave $frames frames, not 5"
same=$(python3 "$here/frames.py" "$work/linux/rec/frame000004.png" "$work/elsewhere/rec/frame000004.png") ||
    fail "the recording's last frame is not Linux's: $same"
echo "ok: from a folder named 'Démo ünïcode 鴨' a half-second recording gives Linux's WAV and frames ($same)"
passed=$((passed + 1))

# A video goes through ffmpeg.exe beside the program: here a stand-in that writes down its arguments and the
# bytes it read. Each argument must arrive whole through the command line, the frames whole through the pipe.
x86_64-w64-mingw32-gcc-posix -municode -O2 "$here/ffmpeg_standin.c" -o "$far/ffmpeg.exe" ||
    fail "the ffmpeg stand-in could not be built"
(cd "$work/elsewhere" && timeout 600 wine "$far/wabbalon.exe" --capture "my clip.mp4" --from 30000 --to 30500 \
    --fps $fps) 2>"$work/err" || fail "--capture through ffmpeg.exe: status $?: $(cat "$work/err")"
tr -d '\r' <"$work/elsewhere/my clip.mp4" >"$work/given"
grep -qx "bytes $((5 * 640 * 480 * 3))" "$work/given" || fail "ffmpeg.exe did not get five whole frames: $(tail -n1 "$work/given")"
grep -qx "file:my clip.mp4" "$work/given" || fail "ffmpeg.exe did not get the video's name whole: $(cat "$work/given")"
grep -q "/Démo ünïcode 鴨/wabbalon/data/Vroké.mp3$" "$work/given" ||
    fail "ffmpeg.exe did not get the music's path whole: $(cat "$work/given")"
echo "ok: a video's frames and arguments, the music's non-ASCII path among them, reach ffmpeg.exe whole"
passed=$((passed + 1))

# The default run: full screen on a 1920x1080 screen, the 4:3 picture scaled to 1440x1080 between black
# bands, compared with Linux's headless frames of the first seconds; Escape ends it with 0.
SDL_VIDEODRIVER=offscreen "$linux/wabbalon" --capture "$work/start/" --from 0 --to 6000 --fps 50 2>/dev/null ||
    fail "the headless frames could not be made"
rm -f "$work/start/music.wav"
timeout 120 wine "$app/wabbalon.exe" 2>"$work/err" &
pid=$!
win=$(window_of "Demo OpenGL")
[ -n "$win" ] || fail "no window appeared: $(cat "$work/err")"
sleep 1.5
[ "$(geometry "$win")" = "1920 1080 0 0" ] || fail "full screen at 1920x1080: the window is $(geometry "$win")"
press focused space
sleep 0.5
screenshot root "$work/screen.png"
"$linux/tests/picture_match" "$work/screen.png" 240 0 1440 1080 "$work"/start/*.png ||
    fail "full screen at 1920x1080: the picture is not the frame scaled between black bands"
press focused Escape
wait_exit "$pid" 20
[ "$status" = 0 ] || fail "Escape gave status $status, expected 0: $(cat "$work/err")"
echo "ok: the default run shows the frame scaled to 1440x1080 between black bands and ends with 0 on Escape"
passed=$((passed + 1))

# A texture missing. Headless, its message goes to stderr by itself and the frame is still drawn.
mkdir -p "$work/broken"
cp -r "$app/." "$work/broken/"
rm "$work/broken/data/sky.jpg"
(cd "$work" && env -u WABBALON_BOXES timeout 300 wine "$work/broken/wabbalon.exe" --shot 3000 broken.png --fps $fps) \
    2>"$work/err" || fail "with a texture missing the demo did not go on: status $?: $(cat "$work/err")"
grep -q '^\[Fichier introuvable !\] .*sky\.jpg' "$work/err" || fail "no message for the missing texture: $(cat "$work/err")"
[ -s "$work/broken.png" ] || fail "with a texture missing no frame was written"
echo "ok: headless, a missing texture is reported on stderr and the frame is drawn"
passed=$((passed + 1))

# In full screen its box belongs to the demo window, so that the system keeps it above the picture; once it
# is dismissed the demo plays on.
env -u WABBALON_BOXES timeout 120 wine "$work/broken/wabbalon.exe" 2>"$work/err" &
pid=$!
box=$(window_of "Fichier introuvable !")
[ -n "$box" ] || fail "no box for the missing texture: $(cat "$work/err")"
win=$(window_of "Demo OpenGL")
owner=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')
[ -n "$owner" ] && [ "$((owner))" = "$((win))" ] || fail "the box is not the demo window's: it belongs to '$owner'"
# Wine gives the box the keyboard a moment after it shows.
sleep 1
press focused Return
for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name "Fichier introuvable !" 2>/dev/null)" ] && break
    sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name "Fichier introuvable !" 2>/dev/null)" ] || fail "Return left the box up"
kill -0 "$pid" 2>/dev/null || fail "dismissing the box ended the demo"
before=$(xwd -root -silent | md5sum)
sleep 0.5
[ "$before" != "$(xwd -root -silent | md5sum)" ] || fail "after the box the picture stands still"
press focused Escape
wait_exit "$pid" 20
[ "$status" = 0 ] || fail "Escape after the box gave status $status, expected 0"
echo "ok: in full screen the missing texture's box belongs to the demo window, and the demo plays on after it"
passed=$((passed + 1))

echo "$passed passed, 0 failed"
