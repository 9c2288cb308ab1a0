#include "app/session.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <iostream>
#include <system_error>
#include <thread>

#include "app/content_paths.hpp"
#include "app/demo.hpp"
#include "app/dump.hpp"
#include "app/frame_log.hpp"
#include "app/runner.hpp"
#include "common/assets.hpp"
#include "common/input.hpp"
#include "common/platform.hpp"
#include "common/prefs.hpp"
#include "common/random.hpp"
#include "common/scene_loader.hpp"
#include "common/validate.hpp"
#include "game/game_register.hpp"
#include "platform/display.hpp"
#include "platform/web_loop.hpp"

namespace lrc::app {

namespace fs = std::filesystem;

namespace {

constexpr double kHeadlessCap = 600;  // seconds of game time a script-less headless run may take
// Steps of the windowed game: 60 a second at most, whatever the display's refresh.
constexpr std::chrono::microseconds kStep(16667);
// A screen that has drawn nothing for half a second steps 15 times a second: input still
// wakes it at once, and the first frame that draws again brings back 60.
constexpr std::chrono::microseconds kStillStep(66667);
constexpr int kStillAfter = 30;

void error(const std::string& msg) { std::fprintf(stderr, "little-rescue-crew: %s\n", msg.c_str()); }

// Frames for the script runner: the simulated clock, shown in the window when there is one.
class LoopHost : public ScriptHost {
public:
    LoopHost(Engine& e, Display& d, const Options& o, FrameLog& log) : e_(e), d_(d), o_(o), log_(log) {}
    bool frame() override {
        log_.begin();
        // A quit the game asks for is logged; the script still decides when the run ends.
        if (!d_.pollEvents(e_) && !e_.platform().quitRequested) return false;
        e_.frame(o_.dt);
        bool drawn = !o_.headless && d_.renderIfChanged(e_);
        log_.end(e_, d_, drawn);
        if (o_.realtime) pace();
        return true;
    }
    float frameTime() const override { return o_.dt; }
    bool screenshot(const fs::path& file) override {
        double t0 = FrameLog::nowMs();
        // Deflated on a thread while the script goes on (the page has no threads); the run's
        // end waits for it.
        bool saved = d_.savePng(e_, file.string(), kBrowserPacesFrames);
        log_.shot(FrameLog::nowMs() - t0);
        if (saved) return true;
        error("cannot write screenshot " + file.string());
        return false;
    }
    bool dump(const fs::path& file) override {
        std::string why;
        if (writeState(e_, file, why)) return true;
        error(why);
        return false;
    }

private:
    // --realtime: each frame of the simulated clock takes its time on the wall clock too.
    void pace() {
        using Clock = std::chrono::steady_clock;
        auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o_.dt));
        auto now = Clock::now();
        if (next_ == Clock::time_point{} || now - next_ > std::chrono::milliseconds(250)) next_ = now;
        next_ += step;
        std::this_thread::sleep_until(next_);
    }

    Engine& e_;
    Display& d_;
    const Options& o_;
    FrameLog& log_;
    std::chrono::steady_clock::time_point next_{};
};

// Start-up measurements (bench/startup.sh): with LRC_EXIT_AFTER_FIRST_FRAME set the run
// ends after its first frame (presented when windowed; headless draws it into the
// offscreen surface only when the value is "draw"), and prints when that frame was
// done as "first-frame <microseconds since the epoch>".
const char* firstFrameExit() {
    const char* v = std::getenv("LRC_EXIT_AFTER_FIRST_FRAME");
    return v && *v && std::string(v) != "0" ? v : nullptr;
}

void reportFirstFrame() {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    std::printf("first-frame %lld\n", static_cast<long long>(us));
    std::fflush(stdout);
}

void runHeadless(Engine& e, Display& d, const Options& o) {
    double t = 0;
    const char* firstOnly = firstFrameExit();
    while (d.pollEvents(e) && !e.platform().quitRequested) {
        if (t >= kHeadlessCap) {
            logDebug("headless run stopped after " + std::to_string(static_cast<int>(kHeadlessCap)) +
                     " s of game time");
            return;
        }
        e.frame(o.dt);
        t += o.dt;
        if (firstOnly) {
            if (std::string(firstOnly) == "draw") d.render(e);
            return reportFirstFrame();
        }
    }
}

void runWindowed(Engine& e, Display& d, FrameLog& log) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now(), next = last;
    const bool firstOnly = firstFrameExit();
    const std::filesystem::path prefsFile = e.prefs().file();
    int still = 0;  // frames in a row that drew nothing
    runFrameLoop([&]() -> bool {
        // Idle until the next step is due: input wakes it at once, a still screen costs nothing.
        if (!kBrowserPacesFrames) {
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            d.waitForInput(static_cast<int>(wait));
        }
        log.begin();
        if (!d.pollEvents(e) || e.platform().quitRequested) return false;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (d.backgrounded()) {
            if (!kBrowserPacesFrames) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return true;
        }
        // A stall (breakpoint, slow disk) must not jump the game forward.
        e.frame(std::min(dt, 0.1f));
        bool drawn = d.renderIfChanged(e);
        log.end(e, d, drawn);
        syncPrefsIfChanged(prefsFile);
        if (firstOnly) {
            reportFirstFrame();
            return false;
        }
        still = drawn || e.system<PointerInput>().isDown() ? 0 : still + 1;
        next = std::max(next + (still > kStillAfter ? kStillStep : kStep), now);
        return true;
    });
}

// The page owns the frame loop: the script goes on a frame per animation frame, and says
// how it ended on the console (the browser test reads it there).
void runScriptInPage(ScriptRunner& runner, const std::string& label) {
    runFrameLoop([&runner, label]() -> bool {
        if (runner.advance(std::cout, std::cerr)) return true;
        std::cout << "script " << label << ": " << (runner.passed() ? "passed" : "failed") << std::endl;
        std::fflush(nullptr);  // the frame log too, which the page's benchmark reads next
        return false;
    });
}

std::unique_ptr<Prefs> openPrefs(const Options& o) {
    Prefs::setLogger([](const std::string& line) { logError(line); });
    fs::path dir = o.prefsDir.empty() ? Prefs::defaultDir() : fs::path(o.prefsDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir)) {
        error("cannot use preference folder " + dir.string());
        return nullptr;
    }
    return std::make_unique<Prefs>(dir / Prefs::fileName);
}

// The window as the player left it last time: its size and a full-screen choice made with
// F11 or Alt+Enter ("WindowFullScreen" 1 on, 2 off, absent none).
DisplayOptions displayOptions(const Options& o, const Prefs& p) {
    DisplayOptions d{o.headless, o.fullscreen, o.mute, o.windowed};
    int w = p.getInt("WindowWidth"), h = p.getInt("WindowHeight");
    if (w >= 320 && h >= 180 && w <= 16384 && h <= 16384) {
        d.windowW = w;
        d.windowH = h;
    }
    int full = p.getInt("WindowFullScreen");
    d.playerFull = full == 1 ? 1 : full == 2 ? 0 : -1;
    return d;
}

// Written once the window has closed, each key in one durable write of the whole store.
void rememberWindow(const Display& d, Prefs& p) {
    auto w = d.windowState();
    if (!w) return;
    if (w->w > 0 && w->h > 0) {
        p.setInt("WindowWidth", w->w);
        p.setInt("WindowHeight", w->h);
    }
    if (w->playerFull >= 0) p.setInt("WindowFullScreen", w->playerFull ? 1 : 2);
}

AppConfig appConfig(const fs::path& content) {
    AppConfig c = loadAppConfig(content);
    // An empty address in the file means the privacy page shipped with the game.
    if (c.privacyUrl.empty()) {
        std::error_code ec;
        c.privacyUrl = fileUrl((fs::absolute(content, ec) / "privacy.html").lexically_normal());
    }
    return c;
}

// The first scene: --scene NAME (listed or not), a scene file path, or the list's first.
bool startScene(Engine& e, const Options& o) {
    std::string start = o.scene.empty() ? (e.sceneList.empty() ? std::string() : e.sceneList.front()) : o.scene;
    if (start.empty()) {
        error("no scene to start: the scene list is empty");
        return false;
    }
    if (loadSceneNamed(e, start)) return true;
    error("cannot start in scene '" + start + "'");
    return false;
}

int validate(const fs::path& content) {
    auto problems = validateScenes(content);
    for (auto& p : problems) std::fprintf(stdout, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stdout, "validate: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::fprintf(stdout, "validate: every scene of the scene list loads without problems\n");
    return 0;
}

}  // namespace

int runSession(const Options& o) {
    const ContentPaths& paths = contentPaths();
    if (paths.content.empty()) {
        error("cannot find the game's content beside the executable; set LRC_CONTENT to its folder");
        return 2;
    }
    fs::path content = paths.content;
    setAssetRoots(paths.assetRoots);

    Script script;
    if (!o.script.empty()) {
        script = loadScript(o.script, o.script);
        if (!script.errors.empty() && script.errors[0].line == 0) {
            error(script.errors[0].message);
            return 2;
        }
        for (auto& p : script.errors) std::fprintf(stderr, "%s:%d: %s\n", p.file.c_str(), p.line, p.message.c_str());
        if (!script.errors.empty()) return 2;
    }

    registerGameComponents();
    registerDemoComponents();
    if (o.validate) return validate(content);

    const unsigned long long seed =
        o.seed ? *o.seed : static_cast<unsigned long long>(std::chrono::system_clock::now().time_since_epoch().count());
    std::srand(static_cast<unsigned>(seed));
    seedRandom(seed);

    // The display outlives the engine: scene objects still draw on it while they go.
    std::unique_ptr<Prefs> prefs = openPrefs(o);
    if (!prefs) return 2;
    Display display(displayOptions(o, *prefs));
    if (!display.ok()) {
        // No quiet fallback to headless: a game nobody can see must say so and stop.
        error(o.headless ? "cannot create the offscreen renderer" : "cannot open the game window");
        return 2;
    }
    Engine e;
    Prefs& store = *prefs;
    e.setPrefs(std::move(prefs));
    auto platform = std::make_unique<SdlPlatform>(display);
    platform->config = appConfig(content);
    display.setTextureBudget(static_cast<std::size_t>(platform->config.textureBudgetMiB) << 20);
    e.setPlatform(std::move(platform));
    e.setAudio(makeMixerAudio(o.headless, o.mute));

    installSceneLoader(e, content);
    // The script begins before the first load, so `loaded` sees the start scene too.
    FrameLog frameLog;
    LoopHost host(e, display, o, frameLog);
    std::optional<ScriptRunner> runner;
    if (!o.script.empty()) {
        runner.emplace(e, host, o.script, std::move(script));
        runner->setPauseProbe(o.pauseProbe);
        runner->seedMonkey(seed);
    }
    // A script may load its own scene, so only a run without one stops here.
    if (!startScene(e, o) && !runner) return 2;

    int status = 0;
    if (runner && kBrowserPacesFrames) runScriptInPage(*runner, o.script);
    else if (runner) status = runner->run(std::cout, std::cerr) ? 0 : 1;
    else if (o.headless) runHeadless(e, display, o);
    else runWindowed(e, display, frameLog);
    if (!display.finishScreenshots()) {
        error("a screenshot could not be written");
        status = status ? status : 1;
    }
    if (!o.headless && !runner) rememberWindow(display, store);

    if (!o.dumpState.empty()) {
        fs::path p(o.dumpState);
        std::error_code ec;
        if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
        std::string why;
        if (!writeState(e, p, why)) {
            error(why);
            return 2;
        }
    }
    return status;
}

}  // namespace lrc::app
