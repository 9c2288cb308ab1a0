#!/usr/bin/env bash
# Coverage-guided fuzzing with libFuzzer (clang-14, build/fuzz).
#   tools/fuzz.sh TARGET SECONDS   fuzz one target (scene prefs script sfx svg) for that long
#   tools/fuzz.sh --build          only build the targets
#   tools/fuzz.sh --smoke SECONDS  every target in turn, that long each
# The working corpus lives in build/fuzz/corpus/TARGET, seeded from content/ and tests/fixtures/.
# A crash is left in build/fuzz/crash/TARGET; once fixed, keep it in tests/fixtures/fuzz/TARGET,
# which the normal suite replays.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build/fuzz
targets=(scene prefs script sfx svg)
jobs=${LRC_FUZZ_JOBS:-$(( $(nproc 2>/dev/null || echo 2) < 8 ? $(nproc 2>/dev/null || echo 2) : 8 ))}

build_targets() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    # Line tables are all a crash report reads; full debug info only slows the build.
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
          "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
          -DLRC_FUZZ=ON -DLRC_BENCH=OFF >/dev/null
  fi
  cmake --build "$build" --target fuzz_targets -j"$jobs"
}

# Seeds: the files each reader meets in real use.
seed() {
  local t=$1 dir=$build/corpus/$1
  mkdir -p "$dir"
  [ -n "$(ls -A "$dir")" ] && return 0
  case $t in
    scene) cp content/scenes/*.json content/prefabs/*.json "$dir"/
           find tests/fixtures -name '*.json' -path '*loader*' -exec cp {} "$dir"/ \; ;;
    prefs) printf '{\n  "Muted": 1,\n  "Lvl1": 1,\n  "Skip": 0\n}\n' >"$dir/store.json"
           printf '{"a":-2147483648,"b":2147483647,"c":1.5,"d":"x"}' >"$dir/odd.json" ;;
    script) cp tests/e2e/*.lrc "$dir"/; find tests/e2e/include tests/e2e/levels -name '*.lrc' -exec cp {} "$dir"/ \; 2>/dev/null || true ;;
    sfx) cp content/sounds/*.json "$dir"/ ;;
    svg) find content/sprites -name '*.svg' -size -6k -exec cp --backup=numbered -t "$dir" {} + ;;
  esac
  [ -d "tests/fixtures/fuzz/$t" ] && cp tests/fixtures/fuzz/"$t"/* "$dir"/ 2>/dev/null || true
}

run() {
  local t=$1 secs=$2
  seed "$t"
  mkdir -p "$build/crash/$t"
  local dict=()
  [ -f "tests/fuzz/$t.dict" ] && dict=(-dict="tests/fuzz/$t.dict")
  # SDL_image keeps 16 bytes of each SVG it loads (tests/fuzz/lsan.supp): the picture target
  # skips libFuzzer's leak check after each input, slow with suppressions, and keeps the
  # exit-time one, which reports whatever the game's own code leaked over the run.
  local env=()
  [ "$t" = svg ] && { dict+=(-detect_leaks=0); env=(LSAN_OPTIONS=suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0); }
  env "${env[@]}" "$build/tests/fuzz/fuzz_$t" "$build/corpus/$t" "${dict[@]}" -max_total_time="$secs" -max_len="$([ "$t" = scene ] && echo 65536 || echo 16384)" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$build/crash/$t/" -print_final_stats=1 2>&1 |
    grep -E '^#[0-9]+.*(INITED|DONE|pulse)|stat::number_of_executed_units|ERROR|SUMMARY|Test unit written|cov:' |
    tail -n 12
  return "${PIPESTATUS[0]}"
}

case "${1:-}" in
  --build) build_targets ;;
  --smoke)
    build_targets
    # Each run takes one core, so the targets run side by side on the build's cores, each for
    # its full time, and report in order.
    logs=$build/smoke
    rm -rf "$logs" && mkdir -p "$logs"
    pids=()
    for t in "${targets[@]}"; do
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
      (set +e; run "$t" "${2:-20}" >"$logs/$t.log" 2>&1; echo $? >"$logs/$t.rc") &
      pids+=($!)
    done
    wait "${pids[@]}" || true
    status=0
    for t in "${targets[@]}"; do
      echo "== fuzz $t"; cat "$logs/$t.log"
      [ "$(cat "$logs/$t.rc")" = 0 ] || status=1
    done
    exit $status ;;
  scene|prefs|script|sfx|svg)
    [ $# -eq 2 ] || { echo "usage: tools/fuzz.sh TARGET SECONDS" >&2; exit 2; }
    build_targets
    run "$1" "$2" ;;
  *) echo "usage: tools/fuzz.sh TARGET SECONDS | --build | --smoke SECONDS (targets: ${targets[*]})" >&2; exit 2 ;;
esac
