#!/usr/bin/env python3
"""The web page in headless chromium, played through the browser's own mouse events:
splash, privacy notice accepted by a tap, a reload that keeps it accepted, the mode screen,
firefighter level 1 started and its first part dragged onto its slot."""
import os
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, png_colours  # noqa: E402

LOGICAL_W, LOGICAL_H = 1920, 1080


class Failed(Exception):
    pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Page:
    def __init__(self, browser, shots):
        self.b = browser
        self.shots = shots

    def probe(self, fn, arg):
        return self.b.eval(f"Module.ccall('{fn}', 'string', ['string'], [{arg!r}])")

    def check(self, text):
        return self.probe("lrc_probe_check", text) == "ok"

    def until(self, text, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            if self.check(text):
                return
            time.sleep(0.05)
        raise Failed(f"until {text}: found {self.probe('lrc_probe_check', text)}")

    def expect(self, text):
        if not self.check(text):
            raise Failed(f"expect {text}: found {self.probe('lrc_probe_check', text)}")

    # The game's logical screen point as a point of the page, through the letterbox.
    def page_point(self, target):
        at = self.probe("lrc_probe_locate", target)
        if not at:
            raise Failed(f"no shown object {target}")
        x, y = (float(v) for v in at.split(","))
        r = self.b.eval("(() => { const r = Module.canvas.getBoundingClientRect();"
                        " return [r.left, r.top, r.width, r.height]; })()")
        left, top, w, h = r
        k = min(w / LOGICAL_W, h / LOGICAL_H)
        return (left + (w - LOGICAL_W * k) / 2 + x * k, top + (h - LOGICAL_H * k) / 2 + y * k)

    def tap(self, target):
        x, y = self.page_point(target)
        self.b.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.b.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1)
        time.sleep(0.08)
        self.b.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1)
        time.sleep(0.08)

    def drag(self, target, to, seconds=0.6):
        x0, y0 = self.page_point(target)
        x1, y1 = self.page_point(to)
        self.b.call("Input.dispatchMouseEvent", type="mouseMoved", x=x0, y=y0)
        self.b.call("Input.dispatchMouseEvent", type="mousePressed", x=x0, y=y0, button="left", clickCount=1)
        steps = 20
        for i in range(1, steps + 1):
            t = i / steps
            self.b.call("Input.dispatchMouseEvent", type="mouseMoved", x=x0 + (x1 - x0) * t,
                        y=y0 + (y1 - y0) * t, button="left", buttons=1)
            time.sleep(seconds / steps)
        self.b.call("Input.dispatchMouseEvent", type="mouseReleased", x=x1, y=y1, button="left", clickCount=1)
        time.sleep(0.1)

    def shot(self, name, min_colours=12):
        path = os.path.join(self.shots, name)
        colours = png_colours(self.b.screenshot(path))
        if len(colours) < min_colours:
            raise Failed(f"{name}: {len(colours)} colours, not the game's picture")
        print(f"  {name}: {len(colours)} colours")


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    page_dir = os.environ.get("LRC_WEB_PAGE", os.path.join(root, "build", "web"))
    shots = os.environ.get("LRC_OUT", os.path.join(root, "build", "web-test"))
    os.makedirs(shots, exist_ok=True)
    if not os.path.exists(os.path.join(page_dir, "index.html")):
        print(f"web test: no page in {page_dir} (bash tools/web.sh builds it)", file=sys.stderr)
        return 2
    port = free_port()
    server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1",
                               "--directory", page_dir, str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    browser = None
    try:
        time.sleep(0.5)
        browser = Browser()
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        p = Page(browser, shots)
        url = f"http://127.0.0.1:{port}/"
        step = "splash"
        browser.call("Page.navigate", url=url)
        if not browser.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 60):
            raise Failed("the page did not start")
        p.until("scene Splash", 10)
        time.sleep(0.3)
        p.shot("web_splash.png")

        step = "privacy"
        p.until("scene MainView", 15)
        p.until("active PrivacyPanel", 5)
        p.expect("pref PrivacyAccepted == 0")
        time.sleep(0.9)
        p.shot("web_privacy.png")
        p.tap("AcceptButton")
        p.until("inactive PrivacyPanel", 3)
        p.expect("pref PrivacyAccepted == 1")
        # The write-out to IndexedDB is asynchronous: give it its moment before the reload.
        time.sleep(1.0)

        step = "reload"
        browser.call("Page.reload", ignoreCache=False)
        time.sleep(0.5)
        if not browser.wait_for("typeof Module !== 'undefined' && Module.calledRun === true", 60):
            raise Failed("the page did not start again")
        p.until("scene MainView", 15)
        p.expect("pref PrivacyAccepted == 1")
        time.sleep(0.9)
        p.expect("inactive PrivacyPanel")
        p.shot("web_menu_after_reload.png")

        step = "modes"
        p.tap("PlayButton")
        p.until("scene GameModes", 5)
        time.sleep(0.8)
        p.shot("web_modes.png")
        p.tap("FirefighterButton")
        p.until("scene SelectionScene", 5)
        time.sleep(0.5)
        p.tap("Canvas/Level1/PlayButton")

        step = "level 1"
        p.until("scene CityScene", 10)
        p.until("active AssemblingPanel", 12)
        time.sleep(2.3)
        p.shot("web_level1_assembly.png")
        p.drag("Canvas/AssemblingPanel/grid/part2", "Canvas/AssemblingPanel/jack/firebridgeAssemble/part2")
        p.until("Canvas/AssemblingPanel/jack/firebridgeAssemble/part2.Image.enabled == true", 3)
        time.sleep(0.3)
        p.shot("web_level1_first_part.png")
        errors = [c for c in browser.console if c.startswith("exception")]
        if errors:
            raise Failed("page exceptions: " + "; ".join(errors[:3]))
        print("web test: passed")
        return 0
    except Failed as f:
        print(f"web test: failed at {step}: {f}", file=sys.stderr)
        if browser:
            for line in browser.console[:12]:
                print("  console: " + line, file=sys.stderr)
        return 1
    finally:
        if browser:
            browser.close()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
