#!/usr/bin/env bash
# The dead-end search: for every mission scene under tests/deadend/ and each of its
# phases, play the scripted path to the phase, let a seeded monkey play there, then
# check that the phase scripts can still finish the mission from what it left.
#
#   tools/deadend.sh [--build DIR] [--seeds N] [--first S] [--jobs J] [--longer K] [--every]
#                    [SCENE[/PHASE] ...]
#
#   --build DIR   build folder with the game binary (default build/release)
#   --seeds N     seeds per phase (default 20); --first S is the first seed (default 1)
#   --jobs J      runs at once (default 4)
#   --longer K    K times the random play of each phase
#   --every       random play again at the start of every later phase too
#   --compose-only  write the composed scripts to DIR/deadend/SCENE/PHASE.lrc, run nothing
#   SCENE/PHASE   only these scenes or phases (default: every scene folder)
#
# Each failure prints its seed, the failing line of the composed script and the
# monkey's inputs, and leaves the composed script in DIR/deadend/ to replay with
#   little-rescue-crew --headless --mute --seed S --scene SCENE --script FILE
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
seeds=20
first=1
jobs=4
longer=1
every=0
compose_only=0
only=()
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$(cd "$2" && pwd)"; shift 2 ;;
        --seeds) seeds="$2"; shift 2 ;;
        --first) first="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        --longer) longer="$2"; shift 2 ;;
        --every) every=1; shift ;;
        --compose-only) compose_only=1; shift ;;
        -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "deadend: unknown option $1" >&2; exit 2 ;;
        *) only+=("$1"); shift ;;
    esac
done
game="$build/little-rescue-crew"
[ -x "$game" ] || { echo "deadend: no game binary at $game (build first)" >&2; exit 2; }
out="$build/deadend"
mkdir -p "$out"

wanted() {  # scene phase
    [ ${#only[@]} -eq 0 ] && return 0
    local o
    for o in "${only[@]}"; do
        [ "$o" = "$1" ] || [ "$o" = "$1/$2" ] && return 0
    done
    return 1
}

# A folder is named after its scene, or names it in a file `scene` (a variant, such as one
# with other preferences); what a variant does not hold itself comes from its scene's folder.
scene_of() { if [ -f "$1/scene" ]; then tr -d '[:space:]' < "$1/scene"; else basename "$1"; fi; }
script() {  # folder file
    if [ -f "$1/$2" ]; then echo "$1/$2"; else echo "$root/tests/deadend/$(scene_of "$1")/$2"; fi
}
# Phase names and monkey seconds, one "NAME SECONDS [avoid NAMES]" a line.
phases() { grep -v '^[[:space:]]*\(#\|$\)' "$(script "$1" phases)"; }

# The scripted path to PHASE, the monkey, then every script from PHASE to the end, each
# included where it is, so a failure names the phase script and its line.
compose() {  # folder phase file
    local dir="$1" phase="$2" file="$3" name secs rest reached=0
    {
        echo "# composed by tools/deadend.sh: $(basename "$dir"), random play at the start of '$phase'"
        echo "include $(script "$dir" start.lrc)"
        while read -r name secs rest; do
            [ "$name" = "$phase" ] && reached=1
            if [ "$name" = "$phase" ] || { [ $every = 1 ] && [ $reached = 1 ]; }; then
                echo "monkey $(awk -v s="${secs:-20}" -v k="$longer" 'BEGIN { print s * k }') $rest"
            fi
            echo "include $(script "$dir" "$name.lrc")"
        done < <(phases "$dir")
        [ $reached = 1 ] || echo "log no phase '$phase' in $(script "$dir" phases)"
    } > "$file"
}

# Several searches may run at once (ctest -j): each keeps its own lists.
runs="$(mktemp "$out/runs.XXXXXX")"
results="$(mktemp "$out/results.XXXXXX")"
trap 'rm -f "$runs" "$results"' EXIT
for dir in "$root"/tests/deadend/*/; do
    dir="${dir%/}"
    [ -f "$(script "$dir" phases)" ] || continue
    name="$(basename "$dir")"
    while read -r phase _; do
        wanted "$name" "$phase" || continue
        mkdir -p "$out/$name"
        compose "$dir" "$phase" "$out/$name/$phase.lrc"
        for ((s = first; s < first + seeds; ++s)); do echo "$name $phase $s" >> "$runs"; done
    done < <(phases "$dir")
done
[ -s "$runs" ] || { echo "deadend: no scene or phase matches ${only[*]:-}" >&2; exit 2; }
[ $compose_only = 1 ] && exit 0

one() {  # folder phase seed: a line "ok|DEAD folder phase seed", the log kept for a dead end
    local name="$1" phase="$2" seed="$3" log="$out/$1/$2.seed$3.log" dir="$root/tests/deadend/$1" prefs
    prefs="$(mktemp -d)"
    # Preferences the run starts with, such as a mission finished before.
    [ -f "$dir/prefs.json" ] && cp "$dir/prefs.json" "$prefs/prefs.json"
    if "$game" --headless --mute --seed "$seed" --scene "$(scene_of "$dir")" --script "$out/$name/$phase.lrc" \
        --prefs-dir "$prefs" > "$log" 2>&1; then
        echo "ok $name $phase $seed"
        rm -f "$log"
    else
        echo "DEAD $name $phase $seed"
    fi
    rm -rf "$prefs"
}
export -f one scene_of
export game out root

xargs -P "$jobs" -L 1 bash -c 'one "$@"' _ < "$runs" > "$results"

status=0
while read -r scene phase _; do
    total=$(grep -c " $scene $phase " "$results" || true)
    dead=$(grep "^DEAD $scene $phase " "$results" | awk '{print $4}' | tr '\n' ' ' || true)
    printf '%-18s %-12s %4d seeds  %s\n' "$scene" "$phase" "$total" "${dead:+dead ends with seeds: $dead}"
done < <(awk '{print $1, $2}' "$runs" | uniq)
while read -r _ scene phase seed; do
    status=1
    echo
    echo "== $scene, random play at '$phase', --seed $seed (script $out/$scene/$phase.lrc, --scene $(scene_of "$root/tests/deadend/$scene"))"
    cat "$out/$scene/$phase.seed$seed.log"
done < <(grep '^DEAD' "$results" || true)
exit $status
