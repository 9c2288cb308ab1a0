#!/usr/bin/env bash
# The soak: one process plays every mission under tests/deadend/ again and again, headless,
# under ASan and UBSan, the scripted path of each phase with seeded random play (taps,
# drags, holds, the pause panel) at its start, and a trip home between missions.
#
#   tools/soak.sh [--build DIR] [--seed S] LOOPS
#
# Passes when every loop finishes, the resident memory after each loop stays within 5% of
# the first loop's, and the log holds no error line beyond those listed in
# tests/robustness/soak_expected_errors (errors the content causes on purpose).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/asan"
seed=1
while [ $# -gt 1 ]; do
    case "$1" in
        --build) build="$(cd "$2" && pwd)"; shift 2 ;;
        --seed) seed="$2"; shift 2 ;;
        *) echo "soak: unknown option $1" >&2; exit 2 ;;
    esac
done
loops="${1:-}"
[[ "$loops" =~ ^[0-9]+$ ]] && [ "$loops" -gt 0 ] || { echo "usage: tools/soak.sh [--build DIR] [--seed S] LOOPS" >&2; exit 2; }
game="$build/little-rescue-crew"
[ -x "$game" ] || { echo "soak: no game binary at $game (build first)" >&2; exit 2; }

out="$build/soak"
rm -rf "$out"
mkdir -p "$out/missions"
script="$out/soak.lrc"
# Each mission with random play at the start of every phase, as tools/deadend.sh composes it.
# Variant folders (a `scene` file) start from preferences of their own: the plain ones
# already cover their scenes in one store.
bash "$root/tools/deadend.sh" --build "$build" --every --compose-only
missions=()
# In the order a child meets them, so each mission's end leads into the next as in play.
order=(AccidentView AmbulanceAssemble Ambulanc_Arriving Hospital AmbulanceWashing CityScene)
# Levels 2 to 5 end by asking for the next level by the level number the selection screen
# sets: loaded on their own after level 1 they wait for a load that never comes. Until the
# soak reaches them through the level choice, they are left out (the dead-end search and
# e2e.firefighter_chain play them).
skipped=(DesertScene JungleScene MountainScene NightScene)
for dir in "$root"/tests/deadend/*/; do
    name="$(basename "$dir")"
    [[ " ${order[*]} ${skipped[*]} " == *" $name "* ]] || order+=("$name")
done
for name in "${order[@]}"; do
    dir="$root/tests/deadend/$name"
    [ -f "$dir/scene" ] || [ ! -f "$dir/phases" ] && continue
    firstPhase="$(grep -v '^[[:space:]]*\(#\|$\)' "$dir/phases" | head -n 1 | awk '{print $1}')"
    cp "$build/deadend/$name/$firstPhase.lrc" "$out/missions/$name.lrc"
    missions+=("$name")
done
{
    echo "# composed by tools/soak.sh: $loops loops of ${missions[*]}"
    for ((i = 1; i <= loops; ++i)); do
        for name in "${missions[@]}"; do
            # The previous mission may be on its way here already; else the child goes there.
            echo "try until scene $name timeout 6"
            echo "if scene $name"
            echo "log soak: $name follows"
            echo "else"
            echo "load $name"
            echo "until scene $name timeout 10"
            echo "end"
            echo "include missions/$name.lrc"
            echo "frames 10"
        done
        echo "load MainView"
        echo "until scene MainView timeout 10"
        echo "wait 1"
        echo "log soak: loop $i done"
        echo "wait 1"
    done
    echo "wait 5"
} > "$script"

prefs="$(mktemp -d)"
log="$out/game.log"
: > "$log"
trap 'rm -rf "$prefs"' EXIT
echo "soak: $loops loops of ${#missions[@]} missions, seed $seed, log $log"
start=$(date +%s)
# The game's output comes through a pipe, so the memory is read as each loop reports.
mkfifo "$out/pipe"
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
    "$game" --headless --mute --seed "$seed" --script "$script" --prefs-dir "$prefs" > "$out/pipe" 2>&1 &
pid=$!
rss=()
while IFS= read -r line; do
    printf '%s\n' "$line" >> "$log"
    if [[ "$line" =~ ^soak:\ loop\ ([0-9]+)\ done ]]; then
        kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
        rss+=("${kb:-0}")
        echo "soak: loop ${BASH_REMATCH[1]} done after $(( $(date +%s) - start )) s, resident ${kb} kB"
    fi
done < "$out/pipe"
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
    echo "soak: the game exited with $status:" >&2
    tail -n 40 "$log" >&2
    exit 1
fi
fail=0
if [ "${#rss[@]}" -ne "$loops" ]; then
    echo "soak: ${#rss[@]} of $loops loops reported" >&2
    fail=1
fi
first="${rss[0]:-0}"
for ((i = 1; i < ${#rss[@]}; ++i)); do
    if [ "${rss[$i]}" -gt $(( first + first / 20 )) ]; then
        echo "soak: loop $((i + 1)) holds ${rss[$i]} kB, more than 5% over the first loop's $first kB" >&2
        fail=1
    fi
done
expected="$root/tests/robustness/soak_expected_errors"
errors="$out/errors.txt"
grep -E -i '(^|[^a-z])(error|runtime error|AddressSanitizer|LeakSanitizer)' "$log" |
    { if [ -s "$expected" ]; then grep -v -E -f <(grep -v '^#' "$expected" | grep .) || true; else cat; fi; } > "$errors" || true
if [ -s "$errors" ]; then
    echo "soak: $(wc -l < "$errors") unexpected error lines, first ones:" >&2
    head -n 10 "$errors" >&2
    fail=1
fi
echo "soak: loops $loops, resident first ${first} kB, last ${rss[-1]:-0} kB, unexpected errors $(wc -l < "$errors"), $(( $(date +%s) - start )) s"
exit $fail
