#!/usr/bin/env bash
# Builds the libraries the web build links, from Debian's source packages, with emscripten,
# into the prefix given as $1 (include/, lib/, lib/cmake/). The header-only libraries are
# linked in from their Debian packages. scripts/web keys its cache on this file's contents,
# so any change here rebuilds the libraries once.
set -euo pipefail
prefix=$1
work=$(mktemp -d "${prefix%/}.src.XXXXXX")
trap 'rm -rf "$work"' EXIT
jobs=$(nproc)
mkdir -p "$prefix/include"

# Every C++ library throws and catches the same way the game does. Only the release flags
# optimise: configure checks link with the plain flags, and an optimised link is slow.
cflags="-O2 -DNDEBUG"
cxxflags="-O2 -DNDEBUG -fwasm-exceptions"

fetch() {  # source package name -> the unpacked folder's path on stdout
  mkdir -p "$work/$1"
  (cd "$work/$1" && apt-get source -qq "$1" >/dev/null 2>&1) || {
    echo "web: apt-get source $1 failed (is there a deb-src entry?)" >&2
    exit 1
  }
  find "$work/$1" -maxdepth 1 -mindepth 1 -type d | head -1
}

# emscripten's optimiser needs Debian's node-acorn, which the nodesource node does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Configure checks run their test programs in node; Node 20's fetch cannot load a wasm file
# from a path, so the programs load it the old way.
printf '#!/bin/sh\nexec node --no-experimental-fetch "$@"\n' >"$work/node"
chmod +x "$work/node"
toolchain=$(dirname "$(readlink -f "$(command -v emcc)")")/cmake/Modules/Platform/Emscripten.cmake
[ -f "$toolchain" ] || toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

build() {  # folder, then cmake options
  local src=$1
  shift
  cmake -S "$src" -B "$src/_build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_CROSSCOMPILING_EMULATOR="$work/node" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cxxflags" "$@" >"$src/_build.log" 2>&1 &&
    cmake --build "$src/_build" -j"$jobs" >>"$src/_build.log" 2>&1 &&
    cmake --install "$src/_build" >>"$src/_build.log" 2>&1 || {
    tail -30 "$src/_build.log" >&2
    echo "web: building $(basename "$src") failed" >&2
    exit 1
  }
  echo "  built $(basename "$src")"
}

# SDL and the libraries that need nothing of it build side by side; then SDL's own add-ons.
(
  sdl=$(fetch libsdl2)
  build "$sdl" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
) &
sdl_job=$!
(
  ogg=$(fetch libogg)
  build "$ogg" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
  vorbis=$(fetch libvorbis)
  build "$vorbis" -DBUILD_TESTING=OFF
  ft=$(fetch freetype)
  build "$ft" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
  box2d=$(fetch box2d)
  build "$box2d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  pugixml=$(fetch pugixml)
  build "$pugixml" -DPUGIXML_BUILD_TESTS=OFF
  fmt=$(fetch fmtlib)
  build "$fmt" -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON
) &
others_job=$!
wait "$sdl_job"
wait "$others_job"

# Pictures through the bundled stb_image; music and sounds through libvorbisfile, as on the desktop.
(
  image=$(fetch libsdl2-image)
  build "$image" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_PNG=ON
) &
image_job=$!
(
  mixer=$(fetch libsdl2-mixer)
  build "$mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
) &
mixer_job=$!
ttf=$(fetch libsdl2-ttf)
build "$ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
wait "$image_job"
wait "$mixer_job"

# Header-only: the Debian packages' own headers.
for h in nlohmann glm tweeny CLI; do
  [ -d "/usr/include/$h" ] || { echo "web: /usr/include/$h is missing (run scripts/setup)" >&2; exit 1; }
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done
