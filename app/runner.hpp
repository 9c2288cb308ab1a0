// Plays an automation script through the real input path: pointer steps go to the
// engine's PointerInput, time passes only in whole frames of the simulated clock.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/checks.hpp"
#include "app/script.hpp"
#include "app/step_task.hpp"

namespace lrc::app {

/// What the runner needs from the main loop.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    /// One frame of `frameTime()` seconds; false when the game cannot go on (window closed).
    virtual bool frame() = 0;
    virtual float frameTime() const = 0;
    /// Writes the current frame as PNG; false (after saying why on stderr) when it cannot.
    virtual bool screenshot(const std::filesystem::path& file) = 0;
    virtual bool dump(const std::filesystem::path& file) = 0;
};

/// Where a screenshot or dump named in a script goes: relative to $LRC_OUT when set,
/// else to the build folder's script-out (the current folder when the build folder is
/// gone). Absolute paths stay. Creates the folders on the way.
std::filesystem::path outputPath(const std::string& name);

/// Loads a scene now, logged as a load request: a scene name (listed or not) or a path
/// to a scene file ending in .json. False (logged) when it cannot be built.
bool loadSceneNamed(Engine& e, const std::string& scene);

class ScriptRunner {
public:
    /// `label` names the script in messages ("tests/e2e/demo.lrc"). The script begins now:
    /// `loaded` and the first `sound` check read the log from here on.
    ScriptRunner(Engine& e, ScriptHost& host, std::string label, Script script);

    /// Runs to the end, or up to the first failure (reported on `err` as "<label>:<line>: ...");
    /// `log` lines go to `out`. True when every check held.
    bool run(std::ostream& out, std::ostream& err);

    /// The same run a frame at a time (for the browser, which owns the frame loop): each call
    /// goes on up to and through the next frame. True while there is more to run; then
    /// `passed()` says how it ended. The streams must stay the same from call to call.
    bool advance(std::ostream& out, std::ostream& err);
    bool passed() const { return passed_; }

    /// Commands run so far.
    std::size_t executed() const { return executed_; }

    /// In the middle of every `wait` from now on, pause through the scene's pause button
    /// for `seconds`, fail when anything outside the pause prefab changed meanwhile, then
    /// resume. 0 turns it off. Waits with the pointer held, the game already paused or no
    /// pressable pause button on top go unprobed; screenshots are skipped while it is on.
    void setPauseProbe(double seconds) { probeSeconds_ = seconds; }
    /// Waits probed so far.
    std::size_t probes() const { return probes_; }
    /// Seeds the random play of `monkey` (the run's --seed), so a seed replays the same inputs.
    void seedMonkey(unsigned long long seed);

private:
    struct Failure {
        std::string expected, actual;
    };
    // Whatever runs frames is a Step, so that a run can stop after any frame.
    bool drive(std::ostream& out, std::ostream& err, bool stepwise);
    Step<bool> all(std::ostream& out, std::ostream& err);
    Step<bool> step(const Command& c, std::ostream& out, Failure& f);
    Step<bool> wait(const Command& c, Failure& f);
    Step<bool> pauseProbe(Failure& f);
    long long framesFor(double seconds) const;
    Step<bool> runFrames(long long n);
    Step<bool> pointerTo(Vec2 to, double seconds);
    bool locate(const std::string& target, const char* why, Vec2& at, Failure& f) const;
    Vec2 placeOnScreen(const Place& p) const;
    CheckResult check(const Check& c);

    // Random play and control flow (app/monkey.cpp).
    Step<bool> flow(std::size_t i, std::size_t& next, Failure& f);
    Step<bool> monkey(const Command& c, Failure& f);
    bool touch(const Command& c);
    Step<bool> guarded(const Command& c, std::ostream& out, Failure& f);
    void reportPlay(std::ostream& err) const;

    Engine& e_;
    ScriptHost& host_;
    std::string label_;
    Script script_;
    LogWindow window_;
    std::size_t soundCursor_ = 0;
    bool inSoundGroup_ = false;
    bool closed_ = false;
    std::size_t executed_ = 0;
    double probeSeconds_ = 0;
    std::size_t probes_ = 0;
    StepChain chain_;
    std::optional<Step<bool>> task_;
    bool passed_ = false, finished_ = false;

    struct Loop {
        double since = 0;       // unscaled time of the first pass
        long long frame = -1;   // frame of the latest pass
    };
    std::map<std::size_t, Loop> loops_;  // running `while`s by command index
    std::mt19937_64 rng_{1};
    unsigned long long seed_ = 1;
    std::vector<std::string> played_;    // the latest monkey's inputs, as script lines
    std::string playedAt_;               // where that monkey stands, "file:line"
};

}  // namespace lrc::app
