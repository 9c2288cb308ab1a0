#!/usr/bin/env bash
# F11 and Alt+Enter in a real window: a virtual X server with a window manager (as on any
# desktop: full screen is the manager's to grant), the keys typed by xdotool, the window
# measured by xwininfo; after a restart the window comes back as the player left it.
# Usage: tests/shell/window_keys_test.sh GAME_EXECUTABLE
set -euo pipefail
game=$1
for tool in Xvfb openbox xdotool xwininfo xprop; do
  command -v "$tool" > /dev/null || { echo "window test: no $tool (tools/install-deps.sh installs it)"; exit 77; }
done
tmp=$(mktemp -d)
pids=() game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null
  for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "window test: $*" >&2
  [ -s "$tmp/game.log" ] && tail -5 "$tmp/game.log" >&2
  exit 1
}

# Polls `${@:2}` for up to $1 tenths of a second.
poll() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
  return 1
}
# Up to 5 s; patiently, 30 s: for what starts once per run, which a loaded (sanitized) suite
# can hold back for more than 5 s.
within() { poll 50 "$@"; }
patiently() { poll 300 "$@"; }

# A display number of this run's own: a server left to pick one takes the lowest free, and one
# just ending there (another test's) can leave the new one taking no connection. A server that
# does not start or takes no connection: another number.
for try in 1 2 3; do
  rm -f "$tmp/display"
  Xvfb ":$((10000 + $$ % 2000 * 4 + try))" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp \
    3> "$tmp/display" > "$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  pids+=("$xvfb_pid")
  if within test -s "$tmp/display" && DISPLAY=":$(head -1 "$tmp/display")" within xprop -root > /dev/null 2>&1; then
    break
  fi
  [ "$try" -lt 3 ] || fail "Xvfb did not start or takes no connection"
  kill "$xvfb_pid" 2> /dev/null || true
done
# The X and GL libraries keep what they allocate until exit: no leak check under ASan.
export DISPLAY=":$(head -1 "$tmp/display")" SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
openbox > "$tmp/openbox.log" 2>&1 &
wm_pid=$!
pids+=("$wm_pid")
patiently sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "no window manager"

# The game's window, found afresh each time: SDL may replace its first window once it picks
# a renderer, and a slow (sanitized) build shows that first one for a while.
wid=""
find_window() {
  wid=$(xdotool search --onlyvisible --pid "$game_pid" 2> /dev/null | tail -1)
  [ -n "$wid" ] && xwininfo -id "$wid" > /dev/null 2>&1
}
start() {
  "$game" --mute --prefs-dir "$tmp/prefs" "$@" > "$tmp/game.log" 2>&1 &
  game_pid=$!
  within find_window || within find_window || fail "no game window"
}
size() {
  # Without a window id xwininfo waits for a click on some window: never ask it then.
  find_window || { echo "no window"; return; }
  xwininfo -id "$wid" 2> /dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}
is_size() { [ "$(size)" = "$1" ]; }
expect_size() {
  within is_size "$1" || fail "$2: the window is $(size), not $1"
  echo "window test: $2: $1"
}
has_focus() {
  xdotool windowfocus "$wid" 2> /dev/null
  [ "$(xdotool getwindowfocus 2> /dev/null)" = "$wid" ]
}
key() {
  find_window || fail "the game window is gone"
  within has_focus || fail "the game window takes no focus"
  xdotool key "$1"
}
# Alt+F4: the window manager asks the window to close, as its title bar's cross does.
# Without a window manager, the end signal a session sends its programs on logout.
stop() {
  if [ "${1:-}" = term ]; then kill -TERM "$game_pid"; else key alt+F4; fi
  within sh -c "! kill -0 $game_pid 2> /dev/null" || fail "the game did not close"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game exited with status $status"
}
expect_pref() {
  grep -q "\"$1\": *$2[,}]\?\$" "$tmp/prefs/prefs.json" || fail "$1 is not $2: $(tr -d '\n' < "$tmp/prefs/prefs.json")"
}

start --windowed
expect_size 1728x972 "the first start's window"
xdotool windowsize "$wid" 1000 562
expect_size 1000x562 "resized by the player"
key F11
expect_size 1920x1080 "F11"
key alt+Return
expect_size 1000x562 "Alt+Enter back to the window"
key F11
expect_size 1920x1080 "F11 again"
stop
expect_pref WindowFullScreen 1
expect_pref WindowWidth 1000
expect_pref WindowHeight 562

start
expect_size 1920x1080 "the next start, full screen as left"
key alt+Return
expect_size 1000x562 "Alt+Enter: the remembered window"
stop
expect_pref WindowFullScreen 2

start
expect_size 1000x562 "the third start, a window as left"
stop

# No window manager (a bare X session): the window cannot go full screen, and SDL reports the
# screen's size as the window's on the way back; the window's own size must still be kept.
kill "$wm_pid"
wait "$wm_pid" 2> /dev/null || true
start
expect_size 1000x562 "no window manager"
key F11
sleep 0.3
key alt+Return
sleep 0.3
stop term
expect_pref WindowFullScreen 2
expect_pref WindowWidth 1000
expect_pref WindowHeight 562
echo "window test: F11, Alt+Enter and the remembered window ok"
