#!/usr/bin/env bash
# One frame of the synthetic scene, ours against headless Godot 3, side by side:
# rounds alternate the two so both see the same machine load; each side's figure
# is the median of its rounds.
#   bench/peers/run.sh [BUILD_DIR] [ROUNDS]     (default build/bench, 5 rounds)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/bench}"
rounds="${2:-5}"
project="$root/bench/peers/godot"

need_godot() {
  command -v godot3-server >/dev/null && return
  echo "installing godot3-server" >&2
  if [ "$(id -u)" = 0 ]; then apt-get install -y godot3-server >/dev/null
  else sudo apt-get install -y godot3-server >/dev/null; fi
}
need_godot
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target lrc_bench -j"$(nproc)" >/dev/null
bench="$build/bench/lrc_bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
scene="$work/Synthetic.json"
"$bench" --write-scene "$scene"

ours_frame() {  # microseconds per frame, real time
  "$bench" --benchmark_filter='^BM_SyntheticFrame$' --benchmark_min_time=0.5 --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /BM_SyntheticFrame/ { print $3 }'
}
godot_frame() {  # $1: scene file or empty for an empty project
  LANG=C.UTF-8 LRC_SYNTH_SCENE="$1" godot3-server --path "$project" --fixed-fps 60 2>/dev/null |
    sed -n 's/^godot frame us: \([0-9.]*\).*/\1/p'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/ours"; : >"$work/godot"
for ((i = 1; i <= rounds; i++)); do
  o="$(ours_frame)"; g="$(godot_frame "$scene")"
  [ -n "$o" ] && [ -n "$g" ] || { echo "run.sh: a side printed no figure (ours '$o', godot '$g')" >&2; exit 1; }
  echo "$o" >>"$work/ours"; echo "$g" >>"$work/godot"
  printf 'round %d: ours %.2f us, godot %.2f us\n' "$i" "$o" "$g"
done
empty="$(godot_frame "")"
ours="$(median <"$work/ours")"; godot="$(median <"$work/godot")"
awk -v o="$ours" -v g="$godot" -v e="$empty" 'BEGIN {
  printf "synthetic frame (1,000 objects, 150 colliders of which 20 moved, 60 tweens, 40 sequences), median of rounds:\n"
  printf "  ours   %8.2f us\n  godot3 %8.2f us   (an empty project: %.2f us)\n", o, g, e
  printf "  ratio ours/godot %.3f   target <= 0.5: %s\n", o / g, (o / g <= 0.5) ? "met" : "MISSED"
}'
