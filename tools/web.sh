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
command -v espeak-ng >/dev/null || need+=(espeak-ng)
# The browser test and the benchmark play the page in Debian's chromium.
command -v chromium >/dev/null || need+=(chromium)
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
build_zlib() {
  [ -f "$prefix/.built-zlib" ] && return 0
  echo "== web library zlib"
  local b=$deps/build/zlib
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
}
# The SDL family is compiled here from a list of its sources, without its own CMake build:
# that build's configure step runs hundreds of compile-and-link checks, each a slow
# emscripten link, for answers SDL already ships for this platform (SDL_config_emscripten.h).
#   cbuild NAME DIR "FILES" FLAGS...: the files (relative to DIR) into libNAME.a, in parallel.
cbuild() {
  local name=$1 dir=$2 files=$3
  shift 3
  local b=$deps/build/$name
  rm -rf "$b" "$b.err" && mkdir -p "$b" "$prefix/lib"
  # shellcheck disable=SC2016
  printf '%s\n' $files | xargs -P "$jobs" -I{} sh -c \
    'd=$1 f=${2#./}; shift 2; emcc -O2 -w "$@" -c "$d/$f" -o "$0/$(echo "$f" | tr / _).o" 2>>"$0.err" || exit 255' \
    "$b" "$dir" {} "$@" || { echo "web.sh: $name does not compile" >&2; tail -20 "$b.err"; exit 1; }
  rm -f "$prefix/lib/lib$name.a"
  emar rcs "$prefix/lib/lib$name.a" "$b"/*.o
}
# cmakecfg PACKAGE LIBRARY LINKS: a CMake package with the target PACKAGE::PACKAGE for find_package.
cmakecfg() {
  mkdir -p "$prefix/lib/cmake/$1"
  cat >"$prefix/lib/cmake/$1/$1Config.cmake" <<EOF
if(NOT TARGET $1::$1)
  add_library($1::$1 STATIC IMPORTED)
  set_target_properties($1::$1 PROPERTIES IMPORTED_LOCATION "$prefix/lib/lib$2.a"
    INTERFACE_INCLUDE_DIRECTORIES "$prefix/include/SDL2" INTERFACE_LINK_LIBRARIES "$3")
endif()
EOF
}

build_sdl2() {
  [ -f "$prefix/.built-sdl2" ] && return 0
  echo "== web library sdl2"
  unpack libsdl2
  local s=$src/libsdl2/src files
  # What the browser has: its audio, video, events and timers; stubs for the rest.
  files=$(cd "$s" && ls ./*.c atomic/*.c audio/*.c audio/emscripten/*.c audio/disk/*.c audio/dummy/*.c cpuinfo/*.c \
    dynapi/*.c events/*.c file/*.c filesystem/emscripten/*.c haptic/*.c haptic/dummy/*.c joystick/*.c \
    joystick/emscripten/*.c loadso/dlopen/*.c locale/*.c locale/emscripten/*.c misc/*.c misc/emscripten/*.c \
    power/*.c power/emscripten/*.c render/*.c render/opengles2/*.c render/software/*.c sensor/*.c \
    sensor/dummy/*.c stdlib/*.c thread/*.c thread/generic/*.c timer/*.c timer/unix/*.c video/*.c \
    video/emscripten/*.c video/dummy/*.c video/yuv2rgb/*.c)
  cbuild SDL2 "$s" "$files" -I"$src/libsdl2/include"
  mkdir -p "$prefix/include/SDL2"
  cp "$src/libsdl2/include/"*.h "$prefix/include/SDL2/"
  cmakecfg SDL2 SDL2 ""
  touch "$prefix/.built-sdl2"
}

# Pictures are SVG (NanoSVG inside SDL_image) and BMP; sounds are WAV (no codec library).
build_sdl2_image() {
  [ -f "$prefix/.built-sdl2_image" ] && return 0
  echo "== web library sdl2_image"
  unpack libsdl2-image
  local s=$src/libsdl2-image
  cbuild SDL2_image "$s" "$(cd "$s" && ls IMG*.c | grep -v WIC)" -I"$prefix/include/SDL2" -DLOAD_SVG -DLOAD_BMP
  cp "$s/SDL_image.h" "$prefix/include/SDL2/"
  cmakecfg SDL2_image SDL2_image SDL2::SDL2
  touch "$prefix/.built-sdl2_image"
}
build_sdl2_mixer() {
  [ -f "$prefix/.built-sdl2_mixer" ] && return 0
  echo "== web library sdl2_mixer"
  unpack libsdl2-mixer
  local s=$src/libsdl2-mixer/src
  cbuild SDL2_mixer "$s" "$(cd "$s" && ls ./*.c codecs/load_aiff.c codecs/load_voc.c codecs/mp3utils.c codecs/music_wav.c)" \
    -I"$prefix/include/SDL2" -I"$s/../include" -I"$s" -I"$s/codecs" -DMUSIC_WAV
  cp "$s/../include/SDL_mixer.h" "$prefix/include/SDL2/"
  cmakecfg SDL2_mixer SDL2_mixer SDL2::SDL2
  touch "$prefix/.built-sdl2_mixer"
}
build_sdl2_ttf() {
  [ -f "$prefix/.built-sdl2_ttf" ] && return 0
  echo "== web library sdl2_ttf"
  unpack libsdl2-ttf
  cbuild SDL2_ttf "$src/libsdl2-ttf" SDL_ttf.c -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" \
    -DTTF_USE_HARFBUZZ=0
  cp "$src/libsdl2-ttf/SDL_ttf.h" "$prefix/include/SDL2/"
  cmakecfg SDL2_ttf SDL2_ttf "SDL2::SDL2;$prefix/lib/libfreetype.a;$prefix/lib/libz.a"
  touch "$prefix/.built-sdl2_ttf"
}

# The sources first (one download at a time), then the libraries: FreeType after zlib, the
# SDL family meanwhile, Box2D beside them; SDL_ttf once both FreeType and SDL are there.
unpack zlib "$(apt-cache showsrc zlib | sed -n 's/^Version: //p' | sort -V | head -1)"
for pkg in nlohmann-json3 box2d freetype libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf; do unpack $pkg; done
(build_zlib && lib freetype freetype -- -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON) &
fonts=$!
(lib json nlohmann-json3 -- -DJSON_BuildTests=OFF &&
 lib box2d box2d -- -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF) &
physics=$!
build_sdl2
build_sdl2_image
build_sdl2_mixer
wait $fonts || { echo "web.sh: zlib or FreeType did not build" >&2; exit 1; }
build_sdl2_ttf
wait $physics || { echo "web.sh: nlohmann-json or Box2D did not build" >&2; exit 1; }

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
