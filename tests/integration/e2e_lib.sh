# Shared by the end-to-end scripts: an X server of a given size (with a window manager, or a Wayland
# compositor in a window, when asked for), the demo's window, keys held as a hand holds them, exits waited
# for with a deadline.
work=$(mktemp -d)
xvfb=""
wm=""
weston=""
stop_x() {
    [ -n "$weston" ] && kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    [ -n "$xvfb" ] && wait "$xvfb" 2>/dev/null
    weston=""
    wm=""
    xvfb=""
}

# children_of PID: the processes the given one started. The demo's are its message boxes, each leading a
# process group of its own with whatever it starts in turn.
children_of() { ps -o pid= --ppid "$1" 2>/dev/null; }

# group_alive PGID: whether a process of the group still runs. SDL's box forks, so a killed box leaves a
# dead child for init to reap in its own time: dead is enough.
group_alive() { ps -eo pgid=,stat= | awk -v g="$1" '$1 == g && $2 !~ /^Z/ {found = 1} END {exit !found}'; }

# end_demo PID: kills a demo this script started, if it still runs, and its boxes; nothing else is touched.
end_demo() {
    [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ] || return 0
    local child
    for child in $(children_of "$1"); do kill -KILL -- "-$child" "$child" 2>/dev/null; done
    kill -KILL "$1" 2>/dev/null
}
trap '[ -n "${pid:-}" ] && end_demo "$pid"; stop_x; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }

# within SECONDS COMMAND...: waits up to that long for the command to succeed, trying every tenth of a second.
within() {
    local tries=$(($1 * 10))
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# ready_within_10s PID COMMAND...: waits up to 10 s for the command to succeed while the server PID runs.
ready_within_10s() {
    local server=$1
    shift
    for _ in $(seq 100); do
        "$@" && return 0
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    "$@"
}

# start_x WIDTHxHEIGHT [wm|i3]: wm is openbox; i3, a tiling one, keeps other windows behind a full-screen one.
start_x() {
    stop_x
    # The server picks a free display itself and writes its number once it is ready for clients.
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    ready_within_10s "$xvfb" test -s "$work/display" || fail "no X server could be started: $(cat "$work/xvfb.log")"
    export DISPLAY=:$(head -n1 "$work/display")
    if [ "${2:-}" = wm ] || [ "${2:-}" = i3 ]; then
        if [ "$2" = i3 ]; then
            printf '# i3 config file (v4)\nfont pango:monospace 8\n' >"$work/i3.config"
            i3 -c "$work/i3.config" >"$work/wm.log" 2>&1 &
        else
            openbox --sm-disable >"$work/wm.log" 2>&1 &
        fi
        wm=$!
        for _ in $(seq 150); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "the window manager did not start: $(cat "$work/wm.log")"
    fi
}

# start_weston WIDTHxHEIGHT: a Wayland compositor in a window of the X server; sets WAYLAND_DISPLAY.
start_weston() {
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
    weston --backend=x11-backend.so --socket=wayland-e2e --idle-time=0 --width="${1%x*}" --height="${1#*x}" \
        >"$work/weston.log" 2>&1 &
    weston=$!
    ready_within_10s "$weston" test -S "$work/runtime/wayland-e2e" || fail "weston did not start: $(cat "$work/weston.log")"
    export WAYLAND_DISPLAY=wayland-e2e
}

# window_of NAME: the id of the first visible window with that name, waiting up to 10 s.
window_of() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}

# box_of TITLE: the id of SDL's message box with that title once it is on the screen, waiting up to 10 s
# (it carries no class or name property that xdotool searches).
box_of() {
    local id=""
    for _ in $(seq 100); do
        id=$(xwininfo -root -tree | grep -F "\"$1\"" | grep -o '0x[0-9a-f]*' | head -n1)
        [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && break
        id=""
        sleep 0.1
    done
    echo "$id"
}

# Held for a tenth of a second, as a hand presses. "press focused KEY" goes through the server's own
# keyboard to whichever window has the focus, as a real key does; "press WINDOW KEY" is sent to the window.
press() {
    if [ "$1" = focused ]; then
        xdotool keydown "$2"; sleep 0.1; xdotool keyup "$2"
    else
        xdotool keydown --window "$1" "$2"; sleep 0.1; xdotool keyup --window "$1" "$2"
    fi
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
    end_demo "$pid"
    status=timeout
}

# geometry WINDOW: "WIDTH HEIGHT X Y" of the window on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print w, h, x, y}'
}

# wait_lit WINDOW: waits up to 20 s for anything but black in the window: the window is shown before the
# textures load, and a picture that stands still until then says nothing about the keys.
wait_lit() {
    for _ in $(seq 200); do
        xwd -id "$1" -silent >"$work/lit.xwd" 2>/dev/null &&
            [ -n "$(ffmpeg -loglevel error -i "$work/lit.xwd" -f rawvideo -pix_fmt gray - | tr -d '\000' | head -c1)" ] &&
            return 0
        sleep 0.1
    done
    return 1
}

# screenshot WINDOW|root FILE.png
screenshot() {
    if [ "$1" = root ]; then xwd -root -silent >"$work/shot.xwd"; else xwd -id "$1" -silent >"$work/shot.xwd"; fi
    ffmpeg -loglevel error -y -i "$work/shot.xwd" "$2"
}
