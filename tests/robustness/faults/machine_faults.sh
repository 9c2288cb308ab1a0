#!/usr/bin/env bash
# The game on a machine short of a sound device, a window, or a content file it started with.
#   machine_faults.sh GAME
set -uo pipefail
game="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # what ok?
    if [ "$2" = 0 ]; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi
}

# No sound device: one line, then the game plays on silently (a window on the offscreen driver,
# whose graphics libraries keep allocations LeakSanitizer would report as the game's).
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=nothing "$game" --windowed --script "$here/short_play.lrc" \
    --prefs-dir "$work/p1" > "$work/audio.out" 2> "$work/audio.err"
rc=$?
check "no audio device: the script passes (exit $rc)" $([ $rc = 0 ]; echo $?)
n=$(grep -c "no sound device" "$work/audio.err")
check "no audio device: one line says so ($n)" $([ "$n" = 1 ]; echo $?)

# No window: a clear exit 2, no crash, no silent fallback.
SDL_VIDEODRIVER=nothing "$game" --windowed --script "$here/short_play.lrc" --prefs-dir "$work/p2" \
    > "$work/window.out" 2> "$work/window.err"
rc=$?
check "no window: exit 2 (got $rc)" $([ $rc = 2 ]; echo $?)
grep -q "cannot open the game window" "$work/window.err"
check "no window: the message says so" $?
check "no window: no sanitizer report" $( ! grep -q "Sanitizer" "$work/window.err"; echo $?)

[ $fail = 0 ] || { echo "--- stderr"; cat "$work"/*.err; }
exit $fail
