#!/usr/bin/env bash
# Builds the libraries of the Windows demo for x86_64-w64-mingw32 from Debian's own source packages into PREFIX:
# SDL2, libjpeg-turbo, libpng and zlib static, mpg123 as a DLL (LGPL: whoever gets the demo can swap it), and
# the licence texts of all of them and of the compiler's runtime under PREFIX/licences. Each library finished
# leaves a stamp, so an interrupted run goes on where it stopped.
set -eEuo pipefail
[ $# -eq 2 ] || { echo "usage: bash scripts/windows_libs.sh PREFIX SOURCES" >&2; exit 2; }
cd "$(dirname "$0")/.."
prefix=$1
sources=$2
toolchain=$PWD/cmake/mingw-w64-x86_64.cmake
host=x86_64-w64-mingw32
jobs=$(( $(nproc) < 2 ? $(nproc) : 2 ))
mkdir -p "$prefix/licences" "$sources"
prefix=$(cd "$prefix" && pwd)
sources=$(cd "$sources" && pwd)

# The unpacked source of a package, fetched once per version.
sourceOf() {
  local folder
  folder="$sources/$1_$(bash scripts/deb_source.sh --version "$1")"
  [ -d "$folder/source" ] || bash scripts/deb_source.sh "$1" "$folder"
  echo "$folder/source"
}

crossCmake() {
  cmake -S "$1" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DWABBALON_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "${@:3}" > "$2-configure.log"
}

# Runs the build function of a library unless its stamp is there; the log stays beside the prefix on failure.
build() {
  local stamp=$prefix/.built-$1
  [ -f "$stamp" ] && return 0
  echo "building $1 for Windows"
  local work=$prefix/.work-$1
  rm -rf "$work"
  mkdir -p "$work"
  trap 'echo "windows_libs.sh: building '"$1"' failed; its logs are under $work" >&2' ERR
  "build_$1" "$work"
  trap - ERR
  rm -rf "$work"
  touch "$stamp"
}

# Debian's tarball lacks the win32/ folder the DLL needs; libpng is all that uses zlib, so a static library
# of the plain sources does.
build_zlib() {
  local src
  src=$(sourceOf zlib)
  (
    cd "$1"
    for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
      uncompr zutil; do
      $host-gcc-posix -O2 -c "$src/$c.c" -o "$c.o"
    done
    $host-ar rcs libz.a ./*.o
  )
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$1/libz.a" "$prefix/lib/"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  cp "$src/LICENSE" "$prefix/licences/zlib.txt"
}

build_libpng() {
  local src
  src=$(sourceOf libpng1.6)
  crossCmake "$src" "$1/build" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  cmake --build "$1/build" -j"$jobs" > "$1/build.log"
  cmake --install "$1/build" > /dev/null
  cp "$src/LICENSE" "$prefix/licences/libpng.txt"
}

# With its SIMD code, as Debian builds it, so textures decode to the same bytes as on Linux.
build_libjpeg() {
  local src
  src=$(sourceOf libjpeg-turbo)
  crossCmake "$src" "$1/build" -DENABLE_SHARED=0 -DENABLE_STATIC=1 -DWITH_TURBOJPEG=0 -DREQUIRE_SIMD=1
  cmake --build "$1/build" --target jpeg-static -j"$jobs" > "$1/build.log"
  mkdir -p "$prefix/include" "$prefix/lib"
  cp "$1/build/libjpeg.a" "$prefix/lib/"
  cp "$1/build/jconfig.h" "$src"/{jpeglib.h,jmorecfg.h,jerror.h} "$prefix/include/"
  cat "$src/LICENSE.md" "$src/README.ijg" > "$prefix/licences/libjpeg-turbo.txt"
}

# The decoder as Debian's amd64 build has it (runtime choice among the x86-64 decoders), without its
# programs; libgcc goes into the DLL so that it needs nothing beside it.
build_mpg123() {
  local src
  src=$(sourceOf mpg123)
  (
    cd "$1"
    "$src/configure" --host=$host --prefix="$prefix" --enable-shared --disable-static --disable-modules \
      --with-audio=dummy --disable-network LDFLAGS=-static-libgcc > configure.log
    make -j"$jobs" src/libmpg123/libmpg123.la > build.log
    ./libtool --mode=install install -c src/libmpg123/libmpg123.la "$prefix/lib" > install.log
  )
  $host-strip --strip-unneeded "$prefix/bin/libmpg123-0.dll"
  mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
  cp "$1/src/libmpg123/mpg123.h" "$src/src/libmpg123/fmt123.h" "$prefix/include/"
  cp "$1/libmpg123.pc" "$prefix/lib/pkgconfig/"
  cp "$src/COPYING" "$prefix/licences/mpg123.txt"
}

# Only what the demo uses: video with OpenGL, events, audio, threads and timers.
build_sdl2() {
  local src
  src=$(sourceOf libsdl2)
  crossCmake "$src" "$1/build" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_RENDER=OFF \
    -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF
  cmake --build "$1/build" -j"$jobs" > "$1/build.log"
  cmake --install "$1/build" > /dev/null
  cp "$src/LICENSE.txt" "$prefix/licences/SDL2.txt"
}

# The compiler's runtime (libgcc, libstdc++, winpthreads) is linked into the demo statically.
build_runtime() {
  cp /usr/share/doc/gcc-mingw-w64-base/copyright "$prefix/licences/gcc-runtime.txt"
  cp /usr/share/doc/mingw-w64-common/copyright "$prefix/licences/mingw-w64-runtime.txt"
}

for library in zlib libpng libjpeg mpg123 sdl2 runtime; do build "$library"; done
