/*
 * Runs a parsed script against the engine as one coroutine. drive() starts all() on its first call
 * and resumes it until it ends; all() takes each command through flow(), which picks the next
 * index, and then through step(), which acts. Waits come down to runFrames(), which has the host
 * run a frame and then suspends. A failure travels up as a filled Failure and is printed by all(),
 * which stops the script there. Sound checks share soundCursor_, inSoundGroup_ and window_ from
 * one command to the next.
 */
#include "app/runner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <system_error>

#include "app/content_paths.hpp"
#include "common/input.hpp"
#include "common/scene_loader.hpp"

namespace lrc::app {

namespace fs = std::filesystem;

// An absolute path is used as it is. A relative one goes under LRC_OUT if that is set and not
// empty, else under the scriptOut folder, else it stays relative to the working directory. With
// LRC_OUT=/tmp/x, "a/b.png" becomes /tmp/x/a/b.png and the folder /tmp/x/a is made.
fs::path outputPath(const std::string& name) {
    fs::path p(name);
    std::error_code ec;
    if (p.is_relative()) {
        const char* out = std::getenv("LRC_OUT");
        // Under the build folder by default, so a run from the source tree leaves no stray files there.
        const fs::path& build = contentPaths().scriptOut;
        if (out && *out) p = fs::path(out) / p;
        else if (!build.empty()) p = build / p;
    }
    // The error code is not looked at here; a folder that could not be made shows up when the file
    // is written.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    return p;
}

bool loadSceneNamed(Engine& e, const std::string& scene) {
    std::error_code ec;
    // A name counts as a file only if it ends in .json and exists; anything else goes to the
    // engine as a scene name.
    bool isFile = scene.size() > 5 && scene.ends_with(".json") && fs::is_regular_file(scene, ec);
    // Logged before the load, so the entry is there even if loading fails. A file is logged by its
    // stem: "maps/one.json" as "one".
    eventLog().add("load", isFile ? fs::path(scene).stem().string() : scene);
    return isFile ? loadSceneFile(e, scene) : e.loadSceneNow(scene);
}

ScriptRunner::ScriptRunner(Engine& e, ScriptHost& host, std::string label, Script script)
    : e_(e), host_(host), label_(std::move(label)), script_(std::move(script)) {
    // All three positions start at the end of the log, so events from before this runner was made
    // are not counted.
    window_.soundFrom = window_.loadedFrom = soundCursor_ = eventLog().end();
}

bool ScriptRunner::run(std::ostream& out, std::ostream& err) {
    while (drive(out, err, false)) {}
    return passed_;
}

bool ScriptRunner::advance(std::ostream& out, std::ostream& err) { return drive(out, err, true); }

bool ScriptRunner::drive(std::ostream& out, std::ostream& err, bool stepwise) {
    if (finished_) return false;
    // The first call settles the whole run: its `stepwise` is the one used, and the coroutine
    // holds references to its `out` and `err`, which must live until the script ends. Later calls
    // only resume.
    if (!task_) {
        chain_.stepwise = stepwise;
        task_.emplace(all(out, err));
        task_->root(chain_);
    }
    resumeChain(chain_);
    if (!task_->done()) return true;
    finished_ = true;
    // The result has to be taken before the task is reset, as it lives in the task.
    passed_ = task_->take();
    task_.reset();
    return false;
}

Step<bool> ScriptRunner::all(std::ostream& out, std::ostream& err) {
    const auto& cmds = script_.commands;
    for (std::size_t i = 0; i < cmds.size();) {
        const Command& c = cmds[i];
        Failure f;
        // Counts commands run, not lines, so each pass of a loop counts again.
        ++executed_;
        std::size_t next = i + 1;
        // flow() only chooses the next index; step() still gets the current command, even when
        // flow() has jumped.
        bool ok = co_await flow(i, next, f);
        if (ok) ok = co_await step(c, out, f);
        if (!ok) {
            err << (c.file.empty() ? label_ : c.file) << ":" << c.line << ": " << f.expected << " (got " << f.actual << ")\n";
            reportPlay(err);
            co_return false;
        }
        i = next;
    }
    if (probeSeconds_ > 0 || probes_) out << label_ << ": pause probe held at " << probes_ << " waits\n";
    co_return true;
}

long long ScriptRunner::framesFor(double seconds) const {
    // At 1/60 s, 0.5 s is 30 frames less the slack, 29.999, which rounds up to 30; 0.51 s is 30.6
    // and rounds up to 31.
    if (seconds <= 0) return 0;
    // Whole frames; the small slack keeps 0.5 s at 1/60 s from rounding up to 31.
    // Capped where a frame count still fits (a timeout may be any number).
    return static_cast<long long>(std::min(std::ceil(seconds / host_.frameTime() - 1e-3), 1e15));
}

Step<bool> ScriptRunner::runFrames(long long n) {
    // closed_ is never cleared here, so after the window closes each later call fails at once,
    // even one for 0 frames.
    for (long long i = 0; i < n && !closed_; ++i) {
        if (!host_.frame()) closed_ = true;
        co_await AfterFrame{};
    }
    co_return !closed_;
}

bool ScriptRunner::locate(const std::string& target, const char* why, Vec2& at, Failure& f) const {
    GameObject* o = findTarget(e_, target);
    if (!o) {
        f.expected = std::string("expected an active object '") + target + "' to " + why;
        // The second lookup includes hidden objects and serves only to word the failure.
        f.actual = findTarget(e_, target, true) ? "only hidden ones" : "none";
        return false;
    }
    at = screenCentre(e_, *o);
    return true;
}

Vec2 ScriptRunner::placeOnScreen(const Place& p) const {
    if (p.target.empty()) return e_.camera.worldToScreen(p.world);
    GameObject* o = findTarget(e_, p.target);
    // A missing target falls back to where the pointer is; step() calls locate() first, so the
    // script gets a proper failure instead.
    return o ? screenCentre(e_, *o) : pointer().position();
}

// One pointer step per frame, ending exactly on `to`.
Step<bool> ScriptRunner::pointerTo(Vec2 to, double seconds) {
    Vec2 from = pointer().position();
    // At least one step, so a move over 0 seconds still arrives and takes one frame. With n = 4
    // the fractions are 0.25, 0.5, 0.75 and 1.
    long long n = std::max(1LL, framesFor(seconds));
    for (long long i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        pointer().pointerMove({lerp(from.x, to.x, t), lerp(from.y, to.y, t)});
        if (!co_await runFrames(1)) co_return false;
    }
    co_return true;
}

CheckResult ScriptRunner::check(const Check& c) {
    // inSoundGroup_ still tells of the previous command here. Only the first sound check in a row
    // moves the window's start.
    if (c.kind == Check::Kind::Sound && !inSoundGroup_) window_.soundFrom = soundCursor_;
    return evaluate(e_, c, window_);
}

Step<bool> ScriptRunner::step(const Command& c, std::ostream& out, Failure& f) {
    using K = Command::Kind;
    bool soundCheck = (c.kind == K::Expect || c.kind == K::Until) && c.check.kind == Check::Kind::Sound;
    // Sound checks in a row read the same window, so one click can be checked for several sounds.
    struct GroupGuard {
        ScriptRunner& r;
        bool sound;
        ~GroupGuard() {
            // Runs on every way out of step(). With the cursor at 8 and the log ending at 12, the
            // first sound check reads from 8 and leaves the cursor at 12; a second one right after
            // it still reads from 8. Any other command ends the row, and the next sound check
            // starts at 12.
            if (sound) r.soundCursor_ = eventLog().end();
            r.inSoundGroup_ = sound;
        }
    } guard{*this, soundCheck};

    auto closedFailure = [&] {
        f.expected = "expected the game to keep running";
        f.actual = "window closed";
        return false;
    };
    Vec2 at;
    switch (c.kind) {
        case K::Wait:
            co_return co_await wait(c, f);
        case K::Frames:
            if (co_await runFrames(c.frames)) co_return true;
            co_return closedFailure();
        case K::Click:
            if (!locate(c.from.target, "click", at, f)) co_return false;
            // Down and up come in the same frame, with no game time between them.
            pointer().pointerDown(at);
            pointer().pointerUp(at);
            co_return true;
        case K::Press:
            if (!locate(c.from.target, "press", at, f)) co_return false;
            pointer().pointerDown(at);
            co_return true;
        case K::Release:
            pointer().pointerUp(pointer().position());
            co_return true;
        case K::Move:
            if (!pointer().isDown()) {
                f.expected = "expected a held pointer to move (press first)";
                f.actual = "pointer up";
                co_return false;
            }
            if (!c.to.target.empty() && !locate(c.to.target, "move to", at, f)) co_return false;
            if (co_await pointerTo(placeOnScreen(c.to), c.seconds)) co_return true;
            co_return closedFailure();
        case K::Drag: {
            if (!locate(c.from.target, "drag", at, f)) co_return false;
            Vec2 dest;
            // The destination is looked up before the pointer goes down, so a drag that fails for
            // want of it leaves nothing pressed.
            if (!c.to.target.empty() && !locate(c.to.target, "drag to", dest, f)) co_return false;
            // Covers both cases, a named object and plain world coordinates. The point is fixed
            // here and does not follow an object that moves during the drag.
            dest = placeOnScreen(c.to);
            pointer().pointerDown(at);
            if (!co_await pointerTo(dest, c.seconds)) co_return closedFailure();
            pointer().pointerUp(dest);
            co_return true;
        }
        case K::Hold:
            if (!locate(c.from.target, "hold", at, f)) co_return false;
            pointer().pointerDown(at);
            if (!co_await runFrames(framesFor(c.seconds))) co_return closedFailure();
            pointer().pointerUp(pointer().position());
            co_return true;
        case K::Until: {
            double waited = 0;
            for (;;) {
                // The check comes before the timeout test, so a timeout of 0 still checks once.
                // 0.05 s at 1/60 s gives four checks, at 0, 1, 2 and 3 frames.
                CheckResult r = check(c.check);
                if (r.ok) co_return true;
                if (waited + 1e-9 >= c.seconds) {
                    char buf[32];
                    std::snprintf(buf, sizeof buf, "%g", c.seconds);
                    f.expected = "expected " + c.check.text + " within " + buf + " s";
                    f.actual = r.actual;
                    co_return false;
                }
                if (!co_await runFrames(1)) co_return closedFailure();
                // Adds up frame times, not wall clock time; the 1e-9 above absorbs the rounding of
                // this sum.
                waited += host_.frameTime();
            }
        }
        case K::Expect: {
            CheckResult r = check(c.check);
            if (r.ok) co_return true;
            f.expected = "expected " + c.check.text;
            f.actual = r.actual;
            co_return false;
        }
        case K::Screenshot:
        case K::Dump: {
            bool shot = c.kind == K::Screenshot;
            // While the pause probe is on, screenshots are passed over as successes; state dumps
            // are still written.
            if (shot && probeSeconds_ > 0) co_return true;
            fs::path p = outputPath(c.text);
            if (shot ? host_.screenshot(p) : host_.dump(p)) co_return true;
            f.expected = std::string(shot ? "expected a screenshot" : "expected a state dump") + " written to " + p.string();
            f.actual = "write failed";
            co_return false;
        }
        case K::Key:
            keyboard().press(c.text);
            co_return true;
        case K::Load:
            if (loadSceneNamed(e_, c.text)) co_return true;
            f.expected = "expected scene " + c.text + " to load";
            f.actual = "it could not be built; see the error above";
            co_return false;
        case K::Probe:
            // Applies to the waits after this line; 0 turns the probe off again.
            probeSeconds_ = c.seconds;
            co_return true;
        case K::Include:
            f.expected = "expected included scripts expanded before the run (loadScript)";
            f.actual = "include " + c.text;
            co_return false;
        case K::Log:
            out << c.text << "\n";
            // Flushed at once, so the line can be seen while the script is still running.
            out.flush();
            co_return true;
        case K::Monkey:
            co_return co_await monkey(c, f);
        case K::Touch:
            co_return touch(c);
        case K::If:
        case K::Try:
            co_return co_await guarded(c, out, f);
        case K::Else:
        case K::While:
        case K::End:
            co_return true;  // flow() has moved on already
    }
    co_return true;
}

}  // namespace lrc::app
