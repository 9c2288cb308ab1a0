#!/usr/bin/env python3
"""The web page's size (wasm, data, JavaScript), the time from navigation to its first drawn
frame in headless chromium, and the frame cost of level 1's phases in the page beside the
desktop build's in the same run: both play tests/e2e/city_full.lrc windowed (the desktop one
under Xvfb), each frame's work (events, game, drawing) from the frame log, a phase being the
frames from one of the script's screenshots to the next; the busiest phase in the page is
reported first. bash tools/web.sh builds the page, the release preset the desktop game
(LRC_NATIVE=PATH for another executable)."""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, serve  # noqa: E402


SCRIPT = "city_full"
MIN_FRAMES = 200


def phases(log, shots, scene="CityScene"):
    """Frame work in ms by phase of the level: a phase runs from one screenshot of the script
    to the next, named after the first; frames of other scenes (the menus before, the next
    level's loading after) and a scene's first frame (its build) are left out."""
    out, phase, seen = {}, "intro", 0
    for line in log.splitlines():
        f = line.split()
        if not f:
            continue
        if f[0] == "shot":
            phase = shots[seen] if seen < len(shots) else f"after screenshot {seen + 1}"
            seen += 1
        elif f[0] == "frame" and len(f) >= 5 and f[3] == scene and f[4] == "0":
            out.setdefault(phase, []).append(float(f[2]))
    return out


def native_frames(root, script, tmp):
    exe = os.environ.get("LRC_NATIVE", os.path.join(root, "build", "release", "little-rescue-crew"))
    if not os.access(exe, os.X_OK):
        print(f"frame cost: no desktop build at {exe} (cmake --preset release && cmake --build --preset release)")
        return None
    if not shutil.which("Xvfb"):
        print("frame cost: no Xvfb for the desktop build's window (apt-get install xvfb)")
        return None
    display = next(f":{n}" for n in range(97, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        log = os.path.join(tmp, "native.frames")
        # No wait for the display's refresh inside the frame: the page's frames do not wait either.
        env = dict(os.environ, DISPLAY=display, LRC_FRAME_LOG=log, LRC_OUT=os.path.join(tmp, "native-out"),
                   SDL_RENDER_VSYNC="0")
        r = subprocess.run([exe, "--mute", "--seed", "1", "--script", script, "--prefs-dir",
                            os.path.join(tmp, "native-prefs")], env=env, capture_output=True, text=True)
        if r.returncode != 0:
            print(f"frame cost: the desktop build's run of {script} failed: {r.stderr.strip()[-300:]}")
            return None
        return open(log).read()
    finally:
        xvfb.terminate()
        xvfb.wait()


def page_frames(b, port, timeout=900):
    seen = len(b.console)
    b.call("Page.navigate", url=f"http://127.0.0.1:{port}/?script={SCRIPT}&framelog")
    want = f"script /tests/e2e/{SCRIPT}.lrc: "
    end = time.time() + timeout
    while time.time() < end:
        ended = [c for c in b.console[seen:] if c.startswith(want)]
        if ended:
            if not ended[0].endswith("passed"):
                print(f"frame cost: {SCRIPT}.lrc failed in the page: " + " | ".join(b.console[seen:][-6:]))
                return None
            return b.eval("FS.readFile('/frames.log', { encoding: 'utf8' })")
        time.sleep(0.5)
        b.eval("0")
    print(f"frame cost: {SCRIPT}.lrc did not end in the page within {timeout} s")
    return None


def frame_cost(root, b, port):
    script = os.path.join(root, "tests", "e2e", f"{SCRIPT}.lrc")
    shots = [m.group(1) for m in re.finditer(r"^screenshot (\S+?)(?:\.png)?\s*$", open(script).read(), re.M)]
    tmp = tempfile.mkdtemp(prefix="lrc-bench-")
    try:
        web = page_frames(b, port)
        native = native_frames(root, script, tmp)
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    if web is None or native is None:
        return 1
    w, n = phases(web, shots), phases(native, shots)
    rows = sorted(w, key=lambda k: -statistics.mean(w[k]))
    print(f"frame cost of {SCRIPT}.lrc by phase (work per frame in ms: mean / 95th percentile;"
          " page = headless chromium, desktop = the release build under Xvfb):")
    print(f"  {'phase from screenshot':24} {'frames':>6} {'page':>15} {'desktop':>15} {'ratio':>6}")

    def stat(v):
        v = sorted(v)
        return statistics.mean(v), v[min(len(v) - 1, int(len(v) * 0.95))]

    for k in rows:
        wm, wp = stat(w[k])
        if k in n:
            nm, np_ = stat(n[k])
            print(f"  {k:24} {len(w[k]):6} {wm:7.2f} /{wp:6.2f} {nm:7.2f} /{np_:6.2f} {wm / nm:6.1f}")
        else:
            print(f"  {k:24} {len(w[k]):6} {wm:7.2f} /{wp:6.2f} {'-':>15}")
    # The busiest phase of some length: a few frames alone say little on a busy machine.
    busiest = next((k for k in rows if len(w[k]) >= MIN_FRAMES), rows[0])
    if busiest in n:
        wm, nm = statistics.mean(w[busiest]), statistics.mean(n[busiest])
        print(f"busiest phase of {MIN_FRAMES} frames or more (from {busiest}.png): page {wm:.2f} ms a frame,"
              f" desktop {nm:.2f} ms"
              f" ({wm / nm:.1f} times)")
    return 0


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    page = os.environ.get("LRC_WEB_PAGE", os.path.join(root, "build", "web"))
    total = 0
    for name in ("little-rescue-crew.wasm", "little-rescue-crew.data", "little-rescue-crew.js", "index.html"):
        size = os.path.getsize(os.path.join(page, name))
        total += size
        print(f"size {name}: {size / 1e6:.2f} MB")
    print(f"size total: {total / 1e6:.2f} MB (target under 25 MB)")
    print("machine load (1, 5, 15 min): " + ", ".join(f"{v:.1f}" for v in os.getloadavg()) + f" on {os.cpu_count()} cores")
    server, port = serve(page)
    b = None
    try:
        time.sleep(0.5)
        b = Browser()
        runs = []
        for _ in range(3):
            b.call("Page.navigate", url=f"http://127.0.0.1:{port}/?run={len(runs)}")
            # The frame counter passes its first frame once one frame was run and drawn.
            t = b.wait_for("(typeof Module !== 'undefined' && Module.calledRun && "
                           "Module.ccall('lrc_probe_check', 'string', ['string'], ['scene Splash']) === 'ok')"
                           " ? performance.now() : 0", 60)
            if not t:
                print("first frame: the page did not draw", file=sys.stderr)
                return 1
            runs.append(t)
        best = min(runs)
        print(f"first frame after navigation: {best:.0f} ms best, cold {runs[0]:.0f} ms"
              f" (runs: {', '.join(f'{r:.0f}' for r in runs)}; target under 1500 ms)")
        if os.environ.get("LRC_BENCH_FRAMES", "1") == "0":
            return 0
        return frame_cost(root, b, port)
    finally:
        if b:
            b.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
