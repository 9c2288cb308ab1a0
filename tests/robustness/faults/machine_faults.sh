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

# Content lost while the game runs: a copy of the content folder, from which the shell deletes
# and cuts files once the script says the menu is up. Each lost file gives one line naming it
# as the scene that needs it comes (a picture shows the placeholder), and the game plays on.
cp -r "$here/../../../content" "$work/content"
LRC_CONTENT="$work/content" LRC_OUT="$work/out" "$game" --headless --realtime --mute --seed 1 \
    --script "$here/content_loss.lrc" --prefs-dir "$work/p3" > "$work/loss.out" 2> "$work/loss.err" &
pid=$!
for ((i = 0; i < 200; ++i)); do
    grep -q "content_loss: menu up" "$work/loss.out" && break
    sleep 0.1
done
rm "$work/content/sprites/shell/card_firefighter.svg"
head -c 300 "$work/content/sprites/shell/bg_modes.svg" > "$work/cut" && mv "$work/cut" "$work/content/sprites/shell/bg_modes.svg"
head -c 2000 "$work/content/scenes/SelectionScene.json" > "$work/cut" && mv "$work/cut" "$work/content/scenes/SelectionScene.json"
rm "$work/content/scenes/Selection.json"
wait $pid
rc=$?
check "content lost mid-run: the script plays on to its end (exit $rc)" \
    $([ $rc = 0 ] && grep -q "content_loss: played on" "$work/loss.out"; echo $?)
for f in sprites/shell/card_firefighter.svg sprites/shell/bg_modes.svg scenes/SelectionScene.json scenes/Selection.json; do
    n=$(grep -c "$f" "$work/loss.err")
    check "content lost mid-run: one line names $f ($n)" $([ "$n" = 1 ]; echo $?)
done
check "content lost mid-run: no sanitizer report" $( ! grep -q "Sanitizer\|runtime error" "$work/loss.err"; echo $?)

[ $fail = 0 ] || { echo "--- stderr"; cat "$work"/*.err; }
exit $fail
