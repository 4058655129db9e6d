#!/usr/bin/env bash
# Boxes end with the demo: killed outright, as a crash or the out-of-memory killer ends it, the demo leaves
# no box process, nor anything a box started, on the screen.
set -u
exe="$1"
source "$(dirname "$0")/e2e_lib.sh"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER WABBALON_BOXES

# A data folder with one texture missing: its box comes while the window is up.
mkdir -p "$work/broken"
cp -r "$(dirname "$exe")/data" "$(dirname "$exe")/Font" "$work/broken/"
rm "$work/broken/data/sky.jpg"

start_x 1024x768
"$exe" --windowed --data-dir "$work/broken" 2>"$work/err" &
pid=$!
[ -n "$(box_of "Fichier introuvable !")" ] || fail "no box for the missing texture: $(cat "$work/err")"
boxes=$(children_of "$pid")
[ -n "$boxes" ] || fail "the box is not shown by a process of the demo's own"
kill -KILL "$pid"
wait "$pid" 2>/dev/null
for b in $boxes; do
    # Each box leads a process group of its own: the whole group has to go, within 5 s.
    for _ in $(seq 100); do group_alive "$b" || break; sleep 0.05; done
    if group_alive "$b"; then
        left=$(ps -eo pgid=,pid=,ppid=,stat=,args= | awk -v g="$b" '$1 == g')
        kill -KILL -- "-$b"
        fail "the box's process group outlived the killed demo: $left"
    fi
done
echo "ok: a demo killed with SIGKILL takes its boxes with it"
