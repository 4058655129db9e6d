#!/usr/bin/env bash
# Builds the demo for 64-bit Windows into build-win/wabbalon-VERSION-win64.zip (installing whatever is missing):
# the libraries from Debian's source packages into a prefix cached under ~/.cache/wabbalon-win/, kept for as
# long as their versions and their recipe stay the same; data/ and Font/ from the desktop build in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 0 ] || { echo "usage: bash scripts/windows.sh" >&2; exit 2; }

bash scripts/setup.sh dpkg-dev g++-mingw-w64-x86-64-posix mingw-w64-tools nasm wine wine64 python3
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))

# The zip carries the very files the desktop build generates, and the icons the program's icon is made of.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build --target assets -j"$jobs"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/wabbalon-win
key=""
for package in libsdl2 mpg123 libjpeg-turbo libpng1.6 zlib; do
  key+="$package=$(bash scripts/deb_source.sh --version "$package") "
done
key+=$(cat scripts/windows_libs.sh cmake/mingw-w64-x86_64.cmake | sha256sum | cut -c1-16)
prefix=$cache/$(echo "$key" | sha256sum | cut -c1-16)
if [ ! -f "$prefix/.complete" ]; then
  # Prefixes of other versions or recipes are of no further use.
  find "$cache" -mindepth 1 -maxdepth 1 -type d ! -name sources ! -path "$prefix" -exec rm -rf {} + 2> /dev/null || true
  bash scripts/windows_libs.sh "$prefix" "$cache/sources"
  echo "$key" > "$prefix/.complete"
fi

cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DWABBALON_WINDOWS_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DWABBALON_ASSETS_FROM="$PWD/build" > /dev/null
cmake --build build-win --target zip -j"$jobs"
ls build-win/wabbalon-*-win64.zip
