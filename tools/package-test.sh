#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed game headless from
# another folder; builds the .deb and checks its dependencies and layout by playing the
# game unpacked from it; validates the desktop entry and the AppStream metainfo.
# Usage: tools/package-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package-test: $*" >&2; exit 1; }

# Plays the installed script with the executable $1; the state dump must hold no content error.
play() {
  local exe=$1 name=$2
  mkdir -p "$tmp/$name/elsewhere"
  (cd "$tmp/$name/elsewhere" && env -u LRC_CONTENT LRC_OUT="$tmp/$name/out" \
     "$exe" --headless --mute --seed 1 --prefs-dir "$tmp/$name/prefs" \
     --script "$src/tests/install/installed.lrc" --dump-state "$tmp/$name/state.json") \
    || fail "$name: the installed game's script failed"
  [ -s "$tmp/$name/out/installed_modes.png" ] || fail "$name: no screenshot written"
  if grep -q '"kind": *"error"' "$tmp/$name/state.json"; then
    grep -o '"kind": *"error"[^}]*' "$tmp/$name/state.json" | head -5 >&2
    fail "$name: content errors in the installed game"
  fi
  grep -qF "$src/content" "$exe" && fail "$name: the executable names the source tree's content folder"
  echo "package-test: $name plays"
}

cmake --install "$build" --prefix "$tmp/prefix" > /dev/null
share="$tmp/prefix/share"
for f in bin/little-rescue-crew share/little-rescue-crew/scenes/scenes.json share/little-rescue-crew/sounds/BPbeep.wav \
         share/applications/org.littlerescuecrew.game.desktop share/metainfo/org.littlerescuecrew.game.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.littlerescuecrew.game.svg \
         share/icons/hicolor/256x256/apps/org.littlerescuecrew.game.png; do
  [ -e "$tmp/prefix/$f" ] || fail "not installed: $f"
done
play "$tmp/prefix/bin/little-rescue-crew" prefix

desktop-file-validate "$share/applications/org.littlerescuecrew.game.desktop" || fail "desktop entry rejected"
appstreamcli validate --no-net "$share/metainfo/org.littlerescuecrew.game.metainfo.xml" || fail "metainfo rejected"
# Each screenshot address is a picture of docs/screenshots/ under the configured base, so
# publishing that folder there makes every one resolve.
base=$(sed -n 's/^LRC_SCREENSHOTS:[A-Z]*=//p' "$build/CMakeCache.txt")
shots=$(grep -o '<image>[^<]*</image>' "$share/metainfo/org.littlerescuecrew.game.metainfo.xml" | sed 's/<[^>]*>//g')
[ -n "$base" ] && [ -n "$shots" ] || fail "no screenshot base or no screenshots in the metainfo"
while read -r url; do
  [[ $url == "$base"/* ]] || fail "screenshot $url is not under LRC_SCREENSHOTS ($base)"
  [ -f "$src/docs/screenshots/${url#"$base"/}" ] || fail "screenshot $url is not a file of docs/screenshots/"
done <<< "$shots"

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp/deb" > "$tmp/cpack.log") \
  || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$tmp"/deb/*.deb)
dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libbox2d2 fonts-quicksand; do
  grep -q "$lib" <<< "$depends" || fail "the .deb does not depend on $lib"
done
dpkg-deb --field "$deb" Recommends | grep -q xdg-utils || fail "the .deb does not recommend xdg-utils (links out)"
dpkg-deb -x "$deb" "$tmp/debroot"
play "$tmp/debroot/usr/bin/little-rescue-crew" deb
echo "package-test: $(basename "$deb") ok"
