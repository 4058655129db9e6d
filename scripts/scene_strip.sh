#!/usr/bin/env bash
# Renders one headless frame of every scene and tiles them, 3 x 3, into docs/scenes.png for the README.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# title cards, star rain, tunnel, galaxy, planets, duck card, vortex, sky, twin tori
times=(10000 30000 60000 95000 112000 119500 125000 145000 160000)
for i in "${!times[@]}"; do
  (cd "$build" && ./wabbalon --shot "${times[$i]}" "$work/$(printf %02d "$i").png")
done
mkdir -p docs
ffmpeg -loglevel error -y -i "$work/%02d.png" -vf "scale=320:240,tile=3x3" -frames:v 1 docs/scenes.png
echo "wrote docs/scenes.png"
