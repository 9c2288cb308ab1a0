#!/usr/bin/env bash
# The game as a web page, built with Debian's emscripten and libraries built from Debian's
# source packages (emscripten's own ports would download them).
#   bash tools/web.sh          builds the page into build/web/
#   bash tools/web.sh serve    serves build/web/ on http://127.0.0.1:8080/ (PORT=... to change)
# The libraries are built once into build/web-deps/ (LRC_WEB_DEPS=DIR elsewhere) and reused.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/web
deps=${LRC_WEB_DEPS:-$root/build/web-deps}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -gt 8 ] && jobs=8

if [ "${1:-}" = serve ]; then
  [ -f "$out/index.html" ] || { echo "web.sh: no page in $out; run bash tools/web.sh first" >&2; exit 1; }
  port=${PORT:-8080}
  echo "serving http://127.0.0.1:$port/"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$out" "$port"
fi

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
need=()
command -v emcc >/dev/null || need+=(emscripten)
command -v dpkg-source >/dev/null || need+=(dpkg-dev)
command -v cmake >/dev/null || need+=(cmake)
command -v python3 >/dev/null || need+=(python3)
command -v xz >/dev/null || need+=(xz-utils)
command -v bzip2 >/dev/null || need+=(bzip2)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ] || need+=(fonts-dejavu-core)

# Source packages need a deb-src entry: a copy of the archive's own entry.
src_list=/etc/apt/sources.list.d/debian-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/ && \
   [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee $src_list >/dev/null
  fresh_src=1
fi
if [ ${#need[@]} -gt 0 ] || [ -n "${fresh_src:-}" ]; then
  $sudo apt-get update -qq
fi
if [ ${#need[@]} -gt 0 ]; then
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"
fi

# emscripten writes into its cache (the system libraries it links): a writable copy.
export EM_CACHE=$deps/em-cache
# Debian's emscripten finds its JavaScript modules (acorn) where Debian's node keeps them.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
  mkdir -p "$deps"
  rm -rf "$EM_CACHE"
  cp -a /usr/share/emscripten/cache "$EM_CACHE"
  rm -f "$EM_CACHE/cache.lock"
fi

prefix=$deps/prefix
src=$deps/src
mkdir -p "$src" "$prefix"

# unpack PACKAGE [VERSION]: the source package's original tarball, once.
unpack() {
  local pkg=$1 ver=${2:-}
  local dir=$src/$pkg
  if [ ! -f "$dir/.unpacked" ]; then
    (cd "$src" && ls "${pkg}"_*.orig.tar.* >/dev/null 2>&1 || apt-get source -qq --download-only "$pkg${ver:+=$ver}")
    rm -rf "$dir" && mkdir -p "$dir"
    local tarball
    tarball=$(ls "$src/${pkg}"_*.orig.tar.* | grep -v -- '-ft2\|\.asc$' | head -1)
    tar -xf "$tarball" -C "$dir" --strip-components=1
    touch "$dir/.unpacked"
  fi
}

# lib NAME PACKAGE [VERSION] -- CMAKE ARGS: built and installed into the prefix once.
lib() {
  local name=$1 pkg=$2 ver=""
  shift 2
  if [ "${1:-}" != -- ]; then ver=$1; shift; fi
  shift
  [ -f "$prefix/.built-$name" ] && return 0
  echo "== web library $name"
  unpack "$pkg" "$ver"
  local b=$deps/build/$name
  rm -rf "$b" && mkdir -p "$b"
  emcmake cmake -S "$src/$pkg" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  cmake --build "$b" -j"$jobs" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  cmake --install "$b" >>"$b.log" 2>&1 || { tail -30 "$b.log"; exit 1; }
  touch "$prefix/.built-$name"
}

# The security archive's newest zlib source may be missing from a snapshot: the release's own.
# zlib's own CMake file wants the Windows resources the Debian tarball leaves out: built by hand.
if [ ! -f "$prefix/.built-zlib" ]; then
  echo "== web library zlib"
  unpack zlib "$(apt-cache showsrc zlib | sed -n 's/^Version: //p' | sort -V | head -1)"
  b=$deps/build/zlib
  rm -rf "$b" && mkdir -p "$b" "$prefix/lib" "$prefix/include"
  # What configure would write: unistd.h is there, so every user sees a 64-bit z_off_t.
  sed 's/^#ifdef HAVE_UNISTD_H .*/#if 1/' "$src/zlib/zconf.h.in" >"$src/zlib/zconf.h"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
           trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -c "$src/zlib/$c.c" -o "$b/$c.o"
  done
  emar rcs "$prefix/lib/libz.a" "$b"/*.o
  cp "$src/zlib/zlib.h" "$src/zlib/zconf.h" "$prefix/include/"
  touch "$prefix/.built-zlib"
fi
lib json nlohmann-json3 -- -DJSON_BuildTests=OFF
lib box2d box2d -- -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
lib freetype freetype -- -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
lib sdl2 libsdl2 -- -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# Fonts unpack gzip with the zlib above (their own copy would clash with it at link time).
# Pictures are SVG only (NanoSVG inside SDL_image); sounds are WAV (no codec needed).
lib sdl2_image libsdl2-image -- -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
  -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=ON
lib sdl2_mixer libsdl2-mixer -- -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
lib sdl2_ttf libsdl2-ttf -- -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

# Sounds are rendered from their recipes by the native synthesizer.
echo "== web sounds"
cmake -S tools/sfx -B build/web-sfx -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DLRC_CONTENT_DIR="$root/content" >/dev/null 2>&1
cmake --build build/web-sfx -j"$jobs" --target sounds >/dev/null

echo "== web game"
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DLRC_BENCH=OFF \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DLRC_WEB_SOUNDS="$root/build/web-sfx/gen/sounds" -DLRC_WEB_OUT="$out" >/dev/null
cmake --build build/web-cmake -j"$jobs"
ls -l "$out"
echo "web.sh: page built in $out; serve it with: bash tools/web.sh serve"
