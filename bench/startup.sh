#!/usr/bin/env bash
# Start-up of the game: time from process start to its first frame, headless and
# in a window under Xvfb, side by side with an empty Godot 3 project's start to
# ready, and peak memory. Runs alternate so all sides see the same machine load.
#   bench/startup.sh [BUILD_DIR] [RUNS]     (default build/bench, 10 runs)
# The game prints when its first frame is done (LRC_EXIT_AFTER_FIRST_FRAME, see
# app/session.cpp); the start is this shell's clock just before it starts the process.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
runs="${2:-10}"

# shellcheck source=bench/need.sh
. "$root/bench/need.sh"
need godot3-server godot3-server
need Xvfb xvfb
[ -x /usr/bin/time ] || need /usr/bin/time time
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target little-rescue-crew -j"$(nproc)" >/dev/null
game="$build/little-rescue-crew"
empty="$root/bench/peers/godot-empty"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own for the windowed runs.
for d in $(seq 90 120); do
  [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] || { display=":$d"; break; }
done
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

now_us() { echo "${EPOCHREALTIME/./}"; }

# Each prints microseconds from its start to the moment it reports; the rest of the
# run (shutting down) is not counted.
ours() {  # $1: first-frame mode ("1", or "draw" to draw the headless frame), rest: options
  local mode="$1" t0 out; shift
  t0=$(now_us)
  out="$(LRC_EXIT_AFTER_FIRST_FRAME="$mode" "$game" --mute --prefs-dir "$work/prefs" "$@" 2>/dev/null)"
  echo $(( ${out##*first-frame } - t0 ))
}
godot_ready() {
  local t0 out
  t0=$(now_us)
  out="$(LANG=C.UTF-8 godot3-server --path "$empty" 2>/dev/null)"
  echo $(( ${out##*ready } * 1000 - t0 ))
}

for ((i = 1; i <= runs; i++)); do
  ours 1 --headless >>"$work/headless"
  ours draw --headless >>"$work/headless-drawn"
  DISPLAY="$display" ours 1 >>"$work/windowed"
  godot_ready >>"$work/godot"
done

# Peak resident memory (kB) of one run of each.
peak() { /usr/bin/time -f '%M' -o "$work/rss" "$@" >/dev/null 2>&1 || true; cat "$work/rss"; }
rss_headless=$(LRC_EXIT_AFTER_FIRST_FRAME=1 peak "$game" --headless --mute --prefs-dir "$work/prefs")
rss_windowed=$(DISPLAY="$display" LRC_EXIT_AFTER_FIRST_FRAME=1 peak "$game" --mute --prefs-dir "$work/prefs")
rss_godot=$(LANG=C.UTF-8 peak godot3-server --path "$empty")

stats() {  # min and median in milliseconds
  sort -n "$1" | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "min %6.1f ms  median %6.1f ms", v[1] / 1000, m / 1000 }'
}
median_us() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "start to first frame, $runs runs each (first scene of the scene list):"
echo "  ours headless               $(stats "$work/headless")"
echo "  ours headless, frame drawn  $(stats "$work/headless-drawn")   (into the offscreen surface)"
echo "  ours windowed (Xvfb)        $(stats "$work/windowed")"
echo "  godot3 empty project ready  $(stats "$work/godot")"
awk -v h="$(median_us "$work/headless")" -v w="$(median_us "$work/windowed")" -v g="$(median_us "$work/godot")" 'BEGIN {
  printf "  headless vs godot: %.2f   target <= 1: %s\n", h / g, (h <= g) ? "met" : "MISSED"
  printf "  windowed target < 250 ms: %s\n", (w < 250000) ? "met" : "MISSED"
}'
awk -v h="$rss_headless" -v w="$rss_windowed" -v g="$rss_godot" 'BEGIN {
  printf "peak memory: ours headless %.1f MiB, windowed %.1f MiB; godot3 empty project %.1f MiB\n", h / 1024, w / 1024, g / 1024
}'
