#!/usr/bin/env bash
# Level 1 as a player's device sees it, this tree beside a base commit built in a
# temporary folder, in the same run so both see the same machine:
#   - windowed under a virtual X server of its own (software OpenGL, a 1152x648 window):
#     CPU on the still main menu over 20 s; the mission played by tests/e2e/city_full.lrc (each
#     build its own commit's copy)
#     on the wall clock (--realtime, its screenshots left out): mean CPU, peak memory,
#     frames over 33 ms after each scene's first frame, the worst such frame, and the
#     scene switch from the request to the first frame drawn with every picture at full size;
#   - headless with the level's screenshots: peak memory and the cost of one screenshot.
#   bench/level1.sh [BASE_REV] [BASE_BUILD_DIR]
# BASE_REV defaults to the commit before the performance work; a BASE_BUILD_DIR that
# already holds a build of it is reused (else a temporary one is made and removed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
base_rev="${1:-563ec35}"
base_build="${2:-}"
new_build="$root/build/bench-level1"

# shellcheck source=bench/need.sh
. "$root/bench/need.sh"
need Xvfb xvfb
need python3 python3
[ -x /usr/bin/time ] || need /usr/bin/time time
dpkg -s libgl1-mesa-dri >/dev/null 2>&1 || need /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so libgl1-mesa-dri

work="$(mktemp -d)"
xvfb_pid=""
worktree=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$worktree" ] && git -C "$root" worktree remove --force "$worktree" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The machine may be shared: at most six compile jobs unless LRC_BENCH_JOBS says otherwise.
jobs="${LRC_BENCH_JOBS:-$(( $(nproc) > 6 ? 6 : $(nproc) ))}"
build() {  # $1 source, $2 build folder
  [ -f "$2/CMakeCache.txt" ] ||
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DLRC_BENCH=OFF >"$work/cmake.log" 2>&1
  cmake --build "$2" --target little-rescue-crew -j"$jobs" >"$work/build.log" 2>&1 ||
    { tail -20 "$work/build.log" >&2; exit 1; }
}
if [ -z "$base_build" ] || [ ! -x "$base_build/little-rescue-crew" ]; then
  worktree="$work/base-src"
  git -C "$root" worktree add --detach "$worktree" "$base_rev" >/dev/null 2>&1
  base_build="${base_build:-$work/base-build}"
  echo "building $base_rev in $base_build" >&2
  build "$worktree" "$base_build"
fi
echo "building this tree in $new_build" >&2
build "$root" "$new_build"

# A display of our own: its 1280x720 screen fits the game's window at 1152x648.
for d in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] || { display=":$d"; break; }
done
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

# Each build plays the mission's script of its own commit: the script grows with the game
# (a prompt it checks, a step it takes), and an older game fails a newer script.
git -C "$root" show "$base_rev:tests/e2e/city_full.lrc" >"$work/before.full.lrc"
cp "$root/tests/e2e/city_full.lrc" "$work/after.full.lrc"
for label in before after; do
  grep -v '^screenshot ' "$work/$label.full.lrc" >"$work/$label.mission.lrc"
done
hz="$(getconf CLK_TCK)"

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# $1 label, $2 game. Results go to $work/$1.*
measure() {
  local label="$1" game="$2" out="$work/$1" pid t0 t1
  # The still main menu: started, left alone 5 s (splash, notice), then 20 s measured.
  rm -rf "$out.prefs"
  "$game" --windowed --mute --prefs-dir "$out.prefs" >/dev/null 2>&1 &
  pid=$!
  sleep 5
  t0="$(cpu_ticks "$pid")"
  sleep 20
  t1="$(cpu_ticks "$pid")"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  python3 -c "print(f'{($t1 - $t0) / $hz / 20:.3f}')" >"$out.menu"

  rm -rf "$out.prefs"
  LRC_FRAME_LOG="$out.frames" LRC_OUT="$work/shots-$label" /usr/bin/time -v -o "$out.time" \
    "$game" --windowed --realtime --mute --seed 1 --prefs-dir "$out.prefs" --script "$work/$label.mission.lrc" \
    >"$out.log" 2>&1 || { echo "$label: the windowed mission failed:" >&2; tail -3 "$out.log" >&2; }

  rm -rf "$out.prefs"
  LRC_FRAME_LOG="$out.hframes" LRC_OUT="$work/shots-$label" /usr/bin/time -v -o "$out.htime" \
    "$game" --headless --mute --seed 1 --prefs-dir "$out.prefs" --script "$work/$label.full.lrc" \
    >"$out.hlog" 2>&1 || { echo "$label: the headless mission failed:" >&2; tail -3 "$out.hlog" >&2; }
}

measure before "$base_build/little-rescue-crew"
measure after "$new_build/little-rescue-crew"

python3 - "$work" <<'EOF'
import re, statistics, sys
work = sys.argv[1]

def timev(path):
    t = open(path).read()
    num = lambda key: float(re.search(re.escape(key) + r":\s*([\d.:]+)", t).group(1).split(":")[-1])
    wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\):\s*(\S+)", t).group(1).split(":")
    wall_s = sum(float(x) * 60 ** i for i, x in enumerate(reversed(wall)))
    return {"cpu": (num("User time (seconds)") + num("System time (seconds)")) / wall_s,
            "peak": num("Maximum resident set size (kbytes)") / 1024}

def frames(path):
    out = {"slow": 0, "worst": 0.0, "switch": {}}
    pending, asked, last_scene = {}, [], None
    for line in open(path):
        f = line.split()
        if f[0] == "request":
            asked.append(f[2])
        elif f[0] == "frame":
            t, work_ms, scene, first, drawn, standins = float(f[1]), float(f[2]), f[3], f[4], f[5], int(f[6])
            # A request line comes with the end of the frame it was made in: it was made
            # during that frame's work, so it counts from the frame's start.
            for s in asked:
                pending[s] = t - work_ms
            asked = []
            # A scene's first frames: the one that built and first drew it, the one its starts ran in.
            if first != "1" and scene == last_scene:
                out["worst"] = max(out["worst"], work_ms)
                out["slow"] += work_ms > 33
            last_scene = scene
            if scene in pending and drawn == "1" and standins == 0:
                out["switch"].setdefault(scene, []).append(t - pending.pop(scene))
    return out

def shots(path):
    s = [float(l.split()[1]) for l in open(path) if l.startswith("shot ")]
    return statistics.median(s) if s else float("nan")

rows = []
res = {}
for label in ("before", "after"):
    w, h, fr = timev(f"{work}/{label}.time"), timev(f"{work}/{label}.htime"), frames(f"{work}/{label}.frames")
    sw = lambda s: max(fr["switch"].get(s, [float("nan")]))
    res[label] = [float(open(f"{work}/{label}.menu").read()), w["cpu"], w["peak"], h["peak"],
                  fr["slow"], fr["worst"], sw("CityScene"), sw("MainView"), shots(f"{work}/{label}.hframes")]
names = [("CPU, still main menu over 20 s (cores)", "{:.3f}", "< 0.05"),
         ("CPU, mean over the mission (cores)", "{:.3f}", "< 0.5"),
         ("peak memory, windowed mission (MiB)", "{:.0f}", "< 150"),
         ("peak memory, headless with screenshots (MiB)", "{:.0f}", "< 64"),
         ("frames over 33 ms after a scene's first frame", "{:.0f}", "0"),
         ("worst frame after a scene's first frame (ms)", "{:.1f}", "< 25"),
         ("scene switch to CityScene, full resolution (ms)", "{:.0f}", "< 50"),
         ("scene switch to MainView, full resolution (ms)", "{:.0f}", "< 50"),
         ("one headless screenshot, median (ms)", "{:.1f}", "< 25")]
print(f"| figure | before | after | goal |\n|---|---|---|---|")
for i, (name, fmt, goal) in enumerate(names):
    print(f"| {name} | {fmt.format(res['before'][i])} | {fmt.format(res['after'][i])} | {goal} |")
EOF
