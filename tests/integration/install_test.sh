#!/usr/bin/env bash
# Installs the build into a scratch prefix, checks the menu entry and the metainfo, and plays a frame from
# another folder: the data must be found.
set -u
build="$1"
prefix=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'rm -rf "$prefix" "$elsewhere"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: install"; exit 1; }
for f in bin/wabbalon share/wabbalon/data/sky.jpg share/wabbalon/Font/30.jpg share/wabbalon/data/torus.obj \
         share/applications/wabbalon.desktop share/icons/hicolor/16x16/apps/wabbalon.png \
         share/icons/hicolor/256x256/apps/wabbalon.png share/icons/hicolor/scalable/apps/wabbalon.svg \
         share/man/man6/wabbalon.6 share/metainfo/io.github.wabbalon.wabbalon.metainfo.xml; do
  [ -e "$prefix/$f" ] || { echo "FAIL: $f not installed"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/wabbalon.desktop" || { echo "FAIL: menu entry"; exit 1; }
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >"$elsewhere/metainfo.txt" ||
  { echo "FAIL: metainfo"; cat "$elsewhere/metainfo.txt"; exit 1; }
cd "$elsewhere"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy WABBALON_BOXES=stderr \
  "$prefix/bin/wabbalon" --shot 1000 frame.png 2>err.txt || { echo "FAIL: shot"; cat err.txt; exit 1; }
if grep -q "Fichier introuvable" err.txt; then echo "FAIL: assets not found from the install"; cat err.txt; exit 1; fi
echo "1 passed, 0 failed"
