#!/usr/bin/env python3
"""The web page in headless chromium, played through the browser's own touch and mouse
events: splash, privacy notice accepted by a click, a reload that keeps it accepted, the
sound button tapped by a finger (once: a tap must not count twice) and clicked back, the mode
screen, firefighter level 1 started and its first part dragged onto its slot by a finger; the
canvas following the window through a turn to portrait and a resize; then level 1's
automation script played inside the page (?script=city_full), one frame per animation frame."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, png_colours, png_rows, serve  # noqa: E402

LOGICAL_W, LOGICAL_H = 1920, 1080


class Failed(Exception):
    pass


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

    # A finger: the page's touch events, as a tablet's browser sends them.
    def touch_tap(self, target):
        x, y = self.page_point(target)
        self.b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        time.sleep(0.08)
        self.b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        time.sleep(0.08)

    def touch_drag(self, target, to, seconds=0.6):
        x0, y0 = self.page_point(target)
        x1, y1 = self.page_point(to)
        self.b.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x0, "y": y0}])
        steps = 20
        for i in range(1, steps + 1):
            t = i / steps
            self.b.call("Input.dispatchTouchEvent", type="touchMove",
                        touchPoints=[{"x": x0 + (x1 - x0) * t, "y": y0 + (y1 - y0) * t}])
            time.sleep(seconds / steps)
        self.b.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        time.sleep(0.1)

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
        data = self.b.screenshot(path)
        colours = png_colours(data)
        if len(colours) < min_colours:
            raise Failed(f"{name}: {len(colours)} colours, not the game's picture")
        print(f"  {name}: {len(colours)} colours")
        return data

    def resize(self, w, h, name):
        """The window turned or resized to w x h: the canvas fills it, and the game's picture
        fills the largest 16:9 box in its middle, black around it."""
        self.b.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=1,
                    mobile=h > w, screenOrientation={"type": "portraitPrimary" if h > w else "landscapePrimary",
                                                     "angle": 0 if h > w else 90})
        want = [0, 0, w, h, w, h]
        end = time.time() + 5
        got = None
        while time.time() < end:
            got = self.b.eval("(() => { const c = Module.canvas, r = c.getBoundingClientRect();"
                              " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
            if got and [round(v) for v in got] == want:
                break
            time.sleep(0.1)
        else:
            raise Failed(f"canvas at {w}x{h}: found [left, top, width, height, pixels wide, high] {got}")
        time.sleep(0.5)  # a frame drawn at the new size
        width, height, rows = png_rows(self.shot(name))
        if (width, height) != (w, h):
            raise Failed(f"{name}: screenshot {width}x{height}, not {w}x{h}")
        k = min(w / LOGICAL_W, h / LOGICAL_H)
        pw, ph = LOGICAL_W * k, LOGICAL_H * k
        left, top = (w - pw) / 2, (h - ph) / 2

        def black(px):
            return max(px) < 16

        inside, outside = [], []
        for y, row in rows.items():
            for j, px in enumerate(row):
                x = j * 7
                if left + 4 <= x <= left + pw - 4 and top + 4 <= y <= top + ph - 4:
                    inside.append(px)
                elif x < left - 4 or x > left + pw + 4 or y < top - 4 or y > top + ph + 4:
                    outside.append(px)
        dark_inside = sum(black(px) for px in inside) / max(1, len(inside))
        lit_outside = sum(not black(px) for px in outside) / max(1, len(outside))
        # The picture reaches every edge of its box: a band along each edge has colour.
        edges = {"left": [], "right": [], "top": [], "bottom": []}
        for y, row in rows.items():
            for j, px in enumerate(row):
                x = j * 7
                if not (top + 4 <= y <= top + ph - 4 and left + 4 <= x <= left + pw - 4):
                    continue
                for side, near in (("left", x < left + 20), ("right", x > left + pw - 20),
                                   ("top", y < top + 20), ("bottom", y > top + ph - 20)):
                    if near:
                        edges[side].append(not black(px))
        bare = [side for side, lit in edges.items() if lit and sum(lit) / len(lit) < 0.5]
        if dark_inside > 0.3 or lit_outside > 0.02 or bare:
            raise Failed(f"{name}: the picture does not fill its {pw:.0f}x{ph:.0f} box at ({left:.0f}, {top:.0f}):"
                         f" {dark_inside:.0%} black inside, {lit_outside:.0%} lit outside, bare edges {bare}")
        print(f"  {name}: canvas {w}x{h}, picture {pw:.0f}x{ph:.0f} at ({left:.0f}, {top:.0f})")


def refuses_bad_script_names(browser, url):
    """Only a plain name of a script under tests/e2e/ runs: a path out of it is refused."""
    cases = [("../deadend/CityScene/intro", "script: refused the name"),
             ("/etc/passwd", "script: refused the name"),
             ("include/..%2F..%2Fdeadend%2FCityScene%2Fintro", "script: refused the name"),
             ("no_such_script", "script: no script /tests/e2e/no_such_script.lrc")]
    for name, want in cases:
        seen = len(browser.console)
        browser.call("Page.navigate", url=f"{url}?script={name}")
        end = time.time() + 30
        while time.time() < end and not any(c.startswith(want) for c in browser.console[seen:]):
            time.sleep(0.2)
            browser.eval("0")
        if not any(c.startswith(want) for c in browser.console[seen:]):
            raise Failed(f"?script={name}: expected '{want}', got {browser.console[seen:][-3:]}")
        if browser.eval("Module.ccall('lrc_probe_check', 'string', ['string'], ['scene Splash'])") != "no game":
            raise Failed(f"?script={name}: the game started anyway")
    print(f"  {len(cases)} bad script names refused")


def run_script(browser, url, name, timeout):
    """Plays tests/e2e/NAME.lrc in the page; its last console line says how it ended."""
    seen = len(browser.console)
    t0 = time.time()
    # A small window: the browser's software drawing costs less, so the run takes less time.
    browser.call("Emulation.setDeviceMetricsOverride", width=640, height=360, deviceScaleFactor=1, mobile=False)
    browser.call("Page.navigate", url=f"{url}?script={name}")
    want = f"script /tests/e2e/{name}.lrc: "
    while time.time() - t0 < timeout:
        ended = [c for c in browser.console[seen:] if c.startswith(want)]
        if ended:
            break
        time.sleep(0.5)
        browser.eval("0")  # reads the console messages that came meanwhile
    else:
        raise Failed(f"{name}.lrc did not end within {timeout:.0f} s")
    browser.call("Emulation.clearDeviceMetricsOverride")
    lines = browser.console[seen:]
    if not ended[0].endswith("passed"):
        raise Failed(f"{name}.lrc in the page: " + " | ".join(lines[-8:]))
    print(f"  {name}.lrc in the page: passed in {time.time() - t0:.0f} s")


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    page_dir = os.environ.get("LRC_WEB_PAGE", os.path.join(root, "build", "web"))
    shots = os.environ.get("LRC_OUT", os.path.join(root, "build", "web-test"))
    os.makedirs(shots, exist_ok=True)
    if not os.path.exists(os.path.join(page_dir, "index.html")):
        print(f"web test: no page in {page_dir} (bash tools/web.sh builds it)", file=sys.stderr)
        return 2
    server, port = serve(page_dir)
    browser = None
    try:
        time.sleep(0.5)
        browser = Browser()
        browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        p = Page(browser, shots)
        url = f"http://127.0.0.1:{port}/"
        step = "splash"
        browser.call("Page.navigate", url=url)
        if not browser.wait_started():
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
        if not browser.wait_started():
            raise Failed("the page did not start again")
        p.until("scene MainView", 15)
        p.expect("pref PrivacyAccepted == 1")
        time.sleep(0.9)
        p.expect("inactive PrivacyPanel")
        p.shot("web_menu_after_reload.png")

        step = "sound button"
        # A finger's tap toggles once (SDL's mouse events made from the touch, and the
        # browser's own, must not add a second press); the mouse toggles it back.
        p.touch_tap("optionButton")
        time.sleep(0.6)
        p.expect("pref Muted == 0")
        p.touch_tap("SoundButton")
        time.sleep(0.3)
        p.expect("pref Muted == 1")
        p.tap("SoundButton")
        time.sleep(0.3)
        p.expect("pref Muted == 0")

        step = "modes"
        p.touch_tap("PlayButton")
        p.until("scene GameModes", 5)
        time.sleep(0.8)
        p.shot("web_modes.png")
        p.touch_tap("FirefighterButton")
        p.until("scene SelectionScene", 5)
        time.sleep(0.5)
        p.touch_tap("Canvas/Level1/PlayButton")

        step = "level 1"
        p.until("scene CityScene", 10)
        p.until("active AssemblingPanel", 12)
        time.sleep(2.3)
        p.shot("web_level1_assembly.png")
        p.touch_drag("Canvas/AssemblingPanel/grid/part2", "Canvas/AssemblingPanel/jack/firebridgeAssemble/part2")
        p.until("Canvas/AssemblingPanel/jack/firebridgeAssemble/part2.Image.enabled == true", 3)
        time.sleep(0.3)
        p.shot("web_level1_first_part.png")
        # The next part by mouse, to its slot in the window turned to portrait.
        step = "rotation and resize"
        p.resize(720, 1280, "web_portrait.png")
        p.drag("Canvas/AssemblingPanel/grid/part3", "Canvas/AssemblingPanel/jack/firebridgeAssemble/part3")
        p.until("Canvas/AssemblingPanel/jack/firebridgeAssemble/part3.Image.enabled == true", 3)
        p.resize(1000, 420, "web_wide.png")
        p.resize(1280, 720, "web_landscape.png")
        browser.call("Emulation.clearDeviceMetricsOverride")
        errors = [c for c in browser.console if c.startswith("exception")]
        if errors:
            raise Failed("page exceptions: " + "; ".join(errors[:3]))

        step = "script"
        refuses_bad_script_names(browser, url)
        run_script(browser, url, "city_full", timeout=float(os.environ.get("LRC_WEB_SCRIPT_TIMEOUT", "600")))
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
