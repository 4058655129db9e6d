#!/usr/bin/env bash
# Builds the demo for web browsers into build-web/page/ (installing whatever is missing), offline once the
# Debian packages and libjpeg's source are here. With --serve [PORT] it then serves the page on 127.0.0.1
# (scripts/web_serve.py: compressed, and the address printed once the server answers).
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
port=8000
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1; if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port="$2"; shift; fi ;;
    *) echo "usage: bash scripts/web.sh [--serve [PORT]]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/setup.sh emscripten dpkg-dev
# emcc runs its JavaScript tools with whichever node is first on PATH; they need Debian's node modules.
export NODE_PATH=/usr/share/nodejs
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

# The page carries the very files the desktop build generates.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target assets -j"$jobs"

# libjpeg for WebAssembly, from Debian's own source of the desktop's libjpeg (no SIMD in WebAssembly).
jpeg=build-web/libjpeg
if [ ! -f "$jpeg/lib/libjpeg.a" ]; then
  rm -rf build-web/libjpeg-src "$jpeg"
  bash scripts/deb_source.sh libjpeg-turbo build-web/libjpeg-src
  emcmake cmake -S build-web/libjpeg-src/source -B build-web/libjpeg-src/build -DCMAKE_BUILD_TYPE=Release \
    -DWITH_SIMD=0 -DSIZE_T=4 -DENABLE_SHARED=0 -DWITH_TURBOJPEG=0 > /dev/null
  cmake --build build-web/libjpeg-src/build --target jpeg-static -j"$jobs" > /dev/null
  mkdir -p "$jpeg/lib" "$jpeg/include"
  cp build-web/libjpeg-src/build/libjpeg.a "$jpeg/lib/"
  cp build-web/libjpeg-src/build/jconfig.h build-web/libjpeg-src/source/{jpeglib.h,jmorecfg.h,jerror.h} "$jpeg/include/"
fi

emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DWABBALON_WEB_JPEG="$PWD/$jpeg" \
  -DWABBALON_WEB_ASSETS="$PWD/build" > /dev/null
cmake --build build-web -j"$jobs"
echo "the page: build-web/page/index.html (serve the folder over HTTP: bash scripts/web.sh --serve)"

if [ "$serve" -eq 1 ]; then
  exec python3 scripts/web_serve.py "$port" build-web/page
fi
