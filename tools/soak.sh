#!/usr/bin/env bash
# The soak: one process plays the whole game again and again, headless, under ASan and UBSan,
# as a child plays it: from the menu the five firefighter levels in their chain, home, then the
# four ambulance cases in theirs, home. Each phase of tests/deadend/ gets seeded random play
# (taps, drags, holds, the pause panel) at its start, and each loop one trip home from a
# mission picked by the seed, back into it through the menus and on from its start.
#
#   tools/soak.sh [--build DIR] [--seed S] LOOPS
#
# Passes when every loop finishes, the resident memory after each loop stays within 5% of
# the first loop's (or the ASan quarantine's size, if larger), and the log holds no error
# line beyond those listed in tests/robustness/soak_expected_errors (errors the content
# causes on purpose).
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
mkdir -p "$out"
script="$out/soak.lrc"
dead="$root/tests/deadend"

# A mission is a list of steps: arriving in a scene, then for each phase of tests/deadend/
# the random play at its start and its script. Steps are separated by a line "--".
scene_steps() {  # folder [phase=file ...]: the scene's steps, a phase's script replaced as given
    local dir="$dead/$1" name secs rest file over; shift
    if [ "$(basename "$dir")" = Hospital ] || [ -f "$dir/scene" ]; then
        # Their start.lrc chooses a case itself; here the chain has chosen it.
        name="$(basename "$dir")"
        [ -f "$dir/scene" ] && name="$(tr -d '[:space:]' < "$dir/scene")"
        printf 'until scene %s timeout 30\nwait 1\n--\n' "$name"
    else
        # Chained, the scene comes after the previous one's ending (which may play a while).
        printf 'until scene %s timeout 30\ninclude %s\n--\n' "$(basename "$dir")" "$dir/start.lrc"
    fi
    while read -r name secs rest; do
        file="$dir/$name.lrc"
        [ -f "$file" ] || file="$dead/$(tr -d '[:space:]' < "$dir/scene")/$name.lrc"
        for over in "$@"; do [ "${over%%=*}" = "$name" ] && { file="${over#*=}"; secs=0; }; done
        [ "$secs" != 0 ] && echo "monkey $secs $rest"
        printf 'include %s\n--\n' "$file"
    done < <(grep -v '^[[:space:]]*\(#\|$\)' "$dir/phases")
}
ambulance_case() {  # case button, treatment: the case's five scenes
    scene_steps AccidentView
    scene_steps AmbulanceAssemble
    scene_steps Ambulanc_Arriving
    case "$2" in
        backbone) scene_steps Hospital ;;
        stomach) scene_steps Hospital-stomach ;;
        wounds) scene_steps Hospital "backbone=$out/wounds.lrc" ;;
    esac
    scene_steps AmbulanceWashing
}
# From the mode choice (GameModes) back into a mission, as a child comes back to it.
enter_level() {  # level number
    printf 'until scene GameModes timeout 10\nwait 0.6\nclick FirefighterButton\nuntil scene SelectionScene timeout 5\nframes 2\n'
    for ((k = 1; k < $1; ++k)); do printf 'click NextButton\n'; done
    printf 'click Canvas/Level%s/PlayButton\n' "$1"
}
enter_case() {  # page of the case selection, case button
    printf 'until scene GameModes timeout 10\nwait 0.6\nclick AmbulanceButton\nuntil scene Selection timeout 5\nclick PlayButton\nuntil scene MySelection timeout 5\nwait 1\n'
    for ((k = 1; k < $1; ++k)); do printf 'click NextButton\nwait 0.3\n'; done
    printf 'click %s\n' "$2"
}
# The mission's steps, with a trip home before the step HOME (0: none): the pause panel's home
# button, back to the mission through the menus, and the steps before HOME again.
mission() {  # label, home step, entry commands, steps file
    local label="$1" home="$2" entry="$3" steps="$4" n i
    n=$(grep -c '^--$' "$steps")
    step() { awk -v k="$1" 'BEGIN { i = 1 } /^--$/ { ++i; next } i == k' "$steps"; }
    echo "log soak: $label"
    for ((i = 1; i <= n; ++i)); do
        if [ "$i" = "$home" ]; then
            echo "log soak: home from $label before step $i"
            echo "if active Pause/PauseButton then try click Pause/PauseButton"
            echo "if active Pause/PausePanel/HomeButton then try click Pause/PausePanel/HomeButton"
            echo "if active Pause/PausePanel then try click Pause/PausePanel/ResumeButton"
            echo "try until scene GameModes timeout 3"
            # Random play may have left the scene already; then there was no way home here.
            echo "if scene GameModes"
            echo "$entry"
            for ((j = 1; j < i; ++j)); do step "$j"; done
            echo "end"
        fi
        step "$i"
    done
}

# The wound a slip or a car hit draws: the end-to-end scripts play one clean path each (a scratch
# may want a rub more than they give it), so here each is played again, every step tried, until
# the case is done.
mkdir -p "$out/wounds"
{
    echo "if active Canvas/next then try click Canvas/next"
    echo "try until inactive Canvas/clinic/Treatment_Obj timeout 3"
    echo "wait 1"
    echo "while active Canvas/clinic timeout 150"
    echo "if static ActionComplete == done then try click Canvas/next"
    echo "if static ActionComplete != done"
    for w in Knee Hand Forearm Ankle; do
        lower="$(tr '[:upper:]' '[:lower:]' <<< "$w")"
        sed -E -e '/^(expect|screenshot) /d' -e 's/^(click|press|release|move|drag|hold|until)( |$)/try \1\2/' \
            "$root/tests/e2e/parts/hospital_$lower.lrc" > "$out/wounds/$lower.lrc"
        printf 'if active Canvas/clinic/Wounds/%s\ninclude wounds/%s.lrc\nend\n' "$w" "$lower"
    done
    echo "end"
    echo "wait 0.3"
    echo "end"
} > "$out/wounds.lrc"

levels=(CityScene DesertScene JungleScene MountainScene NightScene)
cases=("1 BikeCarCrash backbone" "2 Slipping wounds" "3 StomachPain stomach" "4 CarHit wounds")
mkdir -p "$out/steps"
for l in "${levels[@]}"; do scene_steps "$l" > "$out/steps/$l"; done
for c in "${cases[@]}"; do set -- $c; ambulance_case "$2" "$3" > "$out/steps/$2"; done
RANDOM=$seed
{
    echo "# composed by tools/soak.sh: $loops loops of the five levels and the four ambulance cases, seed $seed"
    echo "until scene MainView timeout 10"
    echo "wait 1"
    echo "if active AcceptButton then click AcceptButton"
    echo "click PlayButton"
    for ((loop = 1; loop <= loops; ++loop)); do
        # One trip home a loop, from a mission and step the seed picks.
        homeMission=$((RANDOM % 9))
        m=0
        printf '%s\n' "$(enter_level 1)"
        for ((l = 0; l < 5; ++l, ++m)); do
            steps="$out/steps/${levels[$l]}"
            home=0
            [ $m = $homeMission ] && home=$((2 + RANDOM % ($(grep -c '^--$' "$steps") - 1)))
            mission "${levels[$l]}" "$home" "$(enter_level $((l + 1)))" "$steps"
        done
        echo "until scene SelectionScene timeout 15"
        echo "wait 1"
        echo "click HomeButton"
        for c in "${cases[@]}"; do
            set -- $c
            steps="$out/steps/$2"
            home=0
            [ $m = $homeMission ] && home=$((2 + RANDOM % ($(grep -c '^--$' "$steps") - 1)))
            [ "$1" = 1 ] && enter_case 1 "$2"
            mission "case $2" "$home" "$(enter_case "$1" "$2")" "$steps"
            ((++m))
        done
        echo "until scene Selection timeout 15"
        echo "wait 1"
        echo "click HomeButton"
        echo "until scene GameModes timeout 10"
        echo "wait 1"
        echo "log soak: loop $loop done"
    done
    echo "wait 2"
} > "$script"

prefs="$(mktemp -d)"
log="$out/game.log"
: > "$log"
trap 'rm -rf "$prefs"' EXIT
echo "soak: $loops loops of the five levels and four cases, seed $seed, log $log"
start=$(date +%s)
# The game's output comes through a pipe, so the memory is read as each loop reports.
mkfifo "$out/pipe"
# ASan holds freed memory back in a quarantine (256 MB by default) that fills over the first
# loops and would read as growth; a smaller one still catches a use after a recent free.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:quarantine_size_mb=${LRC_SOAK_QUARANTINE_MB:-32}" \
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
# 5% over the first loop, but never less than the quarantine: it may not have filled in the
# first loop, and its filling reads as growth (a 32 MB quarantine over a first loop of 200 MB).
quarantine_kb=$(( ${LRC_SOAK_QUARANTINE_MB:-32} * 1024 ))
allowed=$(( first / 20 > quarantine_kb ? first / 20 : quarantine_kb ))
for ((i = 1; i < ${#rss[@]}; ++i)); do
    if [ "${rss[$i]}" -gt $(( first + allowed )) ]; then
        echo "soak: loop $((i + 1)) holds ${rss[$i]} kB, more than $allowed kB over the first loop's $first kB" >&2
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
