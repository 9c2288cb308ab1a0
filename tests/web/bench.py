#!/usr/bin/env python3
"""The web page's size (wasm, data, JavaScript) and the time from navigation to its first
drawn frame in headless chromium (bash tools/web.sh builds the page first)."""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import free_port  # noqa: E402
from cdp import Browser  # noqa: E402


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    page = os.environ.get("LRC_WEB_PAGE", os.path.join(root, "build", "web"))
    total = 0
    for name in ("little-rescue-crew.wasm", "little-rescue-crew.data", "little-rescue-crew.js", "index.html"):
        size = os.path.getsize(os.path.join(page, name))
        total += size
        print(f"size {name}: {size / 1e6:.2f} MB")
    print(f"size total: {total / 1e6:.2f} MB (target under 25 MB)")
    port = free_port()
    server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "--directory", page,
                               str(port)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
        return 0
    finally:
        if b:
            b.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
