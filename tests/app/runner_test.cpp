// The script runner on a small fixture scene: real input path, game time only in
// whole frames, stop at the first failure with file and line, sound windows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "app/demo.hpp"
#include "app/runner.hpp"
#include "common/input.hpp"
#include "common/ui.hpp"

namespace lrc::app {
namespace {

// Counts its clicks and the escape presses it sees, and can log sounds on a click, so scripts have
// a field, a key and a sound to check.
struct Clicker : Behaviour<Clicker> {
    static constexpr const char* kTypeName = "Clicker";
    int hits = 0, escapes = 0;
    std::vector<std::string> sounds;  // logged on each hit
    static void describe(Describe<Clicker>& d) {
        d.field("hits", &Clicker::hits).field("escapes", &Clicker::escapes).action("Hit", &Clicker::Hit);
    }
    void Hit() {
        ++hits;
        // Logged in list order, though the sound checks do not depend on it: one test asks for B
        // before A.
        for (auto& s : sounds) eventLog().add("sound", s);
    }
    // A key is seen only when a frame runs, and every Clicker in the scene counts it for itself.
    void update() override {
        if (keyboard().wasPressed("escape")) ++escapes;
    }
};

// Steps the engine at once by a fixed 1/60 s and counts the frames the runner asks for.
// Screenshots and dumps report success and write nothing.
struct FakeHost : ScriptHost {
    Engine& e;
    int frames = 0;
    explicit FakeHost(Engine& en) : e(en) {}
    bool frame() override {
        e.frame(frameTime());
        ++frames;
        return true;
    }
    float frameTime() const override { return 1.0f / 60; }
    bool screenshot(const std::filesystem::path&) override { return true; }
    bool dump(const std::filesystem::path&) override { return true; }
};

// One object for each situation the scripts need: a button with sounds, one without, one under a
// cover, a hidden object and a card to drag. The engine and its objects outlive a run, so a test
// that runs several scripts on one scene sees earlier clicks.
struct Scene {
    Engine e;
    GameObject* canvas;
    Clicker* go;
    Clicker* quiet;
    // Declared after the engine it refers to, so the engine is built first.
    FakeHost host{e};

    // Makes a button whose click calls Hit on its own Clicker. The canvas has to exist already.
    // The returned reference is kept as go and quiet, so it must stay valid while more components
    // and objects are added.
    Clicker& button(const std::string& name, Vec2 at) {
        auto& o = e.create(name, canvas);
        o.localPosition = {at.x, at.y, 0};
        o.size = {200, 100};
        o.add<Image>();
        auto& c = o.add<Clicker>();
        auto& b = o.add<Button>();
        Binding bind;
        bind.target = Obj(&o);
        bind.component = "Clicker";
        bind.method = "Hit";
        b.onClick.push_back(bind);
        return c;
    }

    Scene() {
        canvas = &e.create("Canvas");
        canvas->add<Canvas>();
        go = &button("Go", {-400, 0});
        // Only Go logs sounds, so a click on Quiet is one that should leave a sound check with
        // nothing to find.
        go->sounds = {"A", "B"};
        quiet = &button("Quiet", {400, 0});
        button("Covered", {0, 300});
        auto& cover = e.create("Cover", canvas);  // drawn later, so on top of Covered
        cover.localPosition = {0, 300, 0};
        cover.size = {300, 200};
        cover.add<Image>();
        // Exists but is inactive, which lets a message tell "only hidden ones" from a name that
        // matches nothing.
        e.create("Hidden", canvas).setActive(false);
        auto& card = e.create("Card", canvas);
        card.localPosition = {0, -300, 0};
        card.add<Image>();
        card.add<DemoDrag>();
        // Runs outside the host, so host.frames counts script frames only.
        e.frame(1.0f / 60);
    }

    // Every call makes a new runner on the same scene. Hits and logged sounds stay from one call
    // to the next, but the window for sound checks does not. Both texts are optional.
    bool run(const std::string& text, std::string* err = nullptr, std::string* out = nullptr) {
        Script s = parseScript(text);
        EXPECT_TRUE(s.errors.empty());
        ScriptRunner r(e, host, "t.lrc", std::move(s));
        std::ostringstream o, errs;
        bool ok = r.run(o, errs);
        if (err) *err = errs.str();
        if (out) *out = o.str();
        return ok;
    }
};

TEST(ScriptRunner, StopsAtTheFirstFailureNamingFileAndLine) {
    Scene s;
    std::string err, out;
    bool ok = s.run(
        "click Go\n"
        "expect Go.Clicker.hits == 1\n"
        "# a covered button does not fire, and that is no failure\n"
        "click Covered\n"
        "expect Covered.Clicker.hits == 0\n"
        "click Go\n"
        "expect Go.Clicker.hits == 1\n"
        "log not reached\n",
        &err, &out);
    EXPECT_FALSE(ok);
    EXPECT_EQ(err, "t.lrc:7: expected Go.Clicker.hits == 1 (got 2)\n");
    // The log command after the failure left nothing here, so it was not reached.
    EXPECT_EQ(out, "");
    EXPECT_EQ(s.host.frames, 0) << "clicks take no game time";
}

TEST(ScriptRunner, PointerCommandsNeedAnActiveTarget) {
    struct Case {
        const char* script;
        const char* err;
    };
    // The part after "got" separates an object that is there but inactive from one that does not
    // exist. A move without an earlier press is refused even though its target is fine.
    const Case cases[] = {
        {"click Hidden", "t.lrc:1: expected an active object 'Hidden' to click (got only hidden ones)\n"},
        {"press Nothing", "t.lrc:1: expected an active object 'Nothing' to press (got none)\n"},
        {"drag Card to Nothing", "t.lrc:1: expected an active object 'Nothing' to drag to (got none)\n"},
        {"move Go", "t.lrc:1: expected a held pointer to move (press first) (got pointer up)\n"},
    };
    for (const Case& c : cases) {
        Scene s;
        std::string err;
        EXPECT_FALSE(s.run(c.script, &err));
        EXPECT_EQ(err, c.err);
    }
}

TEST(ScriptRunner, TimePassesInWholeFramesOfTheSimulatedClock) {
    struct Case {
        const char* script;
        bool ok;
        int frames;
    };
    // Seconds times 60 gives the frames: 0.5 s is 30 and 0.25 s is 15. An until looks before it
    // waits, so one that holds already costs nothing and one with timeout 0 fails without a frame.
    // One that fails has used its whole timeout, 0.5 s or 30 frames.
    const Case cases[] = {
        {"wait 0.5", true, 30},
        {"wait 1", true, 60},
        {"wait 0", true, 0},
        {"frames 3", true, 3},
        {"hold Go 0.25", true, 15},
        {"until Go.Clicker.hits == 0", true, 0},  // already holds: no frame
        {"until Go.Clicker.hits == 1 timeout 0.5", false, 30},
        {"until scene Elsewhere timeout 0", false, 0},
        {"drag Card to Go over 0.5", true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Scene s;
        std::string err;
        EXPECT_EQ(s.run(c.script, &err), c.ok) << err;
        EXPECT_EQ(s.host.frames, c.frames);
    }
    // The message of a timeout gives the value last read, here 0 hits.
    Scene s;
    std::string err;
    s.run("until Go.Clicker.hits == 1 timeout 0.5", &err);
    EXPECT_EQ(err, "t.lrc:1: expected Go.Clicker.hits == 1 within 0.5 s (got 0)\n");
}

// The move target is a world point, so the card's world position is compared with it. After the
// release localPosition is back at the -300 the scene gave it, and dropping the card on Go brings
// it home to x 0 as well.
TEST(ScriptRunner, DragFollowsThePointerAndReturnsHome) {
    Scene s;
    std::string err;
    EXPECT_TRUE(s.run(
        "press Card\n"
        "move to 2,1 over 0.25\n"
        "expect Card.transform.position.x ~= 2\n"
        "expect Card.transform.position.y ~= 1\n"
        "release\n"
        "expect Card.transform.localPosition.y ~= -300\n"
        "drag Card to Go\n"
        "expect Card.transform.localPosition.x ~= 0\n",
        &err))
        << err;
}

TEST(ScriptRunner, SoundChecksInARowShareOneWindow) {
    Scene s;
    std::string err;
    // One click logs both sounds, and finding B does not use up A, so checks in a row may ask in
    // any order.
    EXPECT_TRUE(s.run("click Go\nexpect sound B\nexpect sound A\n", &err)) << err;
    // The click on Quiet after a check opens a new window. The A that Go logged before it no
    // longer counts, and Quiet logs nothing.
    EXPECT_FALSE(s.run("click Go\nexpect sound A\nclick Quiet\nexpect sound A\n", &err));
    EXPECT_EQ(err, "t.lrc:4: expected sound A (got no sound)\n");
    // The two scripts above logged A on this same scene, so this fails only because a new runner
    // does not look back at them.
    EXPECT_FALSE(s.run("click Quiet\nuntil sound A timeout 0.1\n", &err)) << "a new script starts a new window";
}

// The key is queued without a frame, so the count is still 0 right after the command. The next
// frame sees it as a press, and the one after that does not count it again.
TEST(ScriptRunner, KeysReachTheNextFrame) {
    Scene s;
    std::string err;
    EXPECT_TRUE(s.run("key escape\nexpect Go.Clicker.escapes == 0\nframes 1\nexpect Go.Clicker.escapes == 1\n"
                      "frames 1\nexpect Go.Clicker.escapes == 1\n",
                      &err))
        << err;
}

TEST(ScriptRunner, OutputPathsFollowLrcOut) {
    // The process id keeps test programs running at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("lrc-out-" + std::to_string(::getpid()));
    ::setenv("LRC_OUT", dir.c_str(), 1);
    // The variable belongs to the whole process, so it is cleared right after each call to keep it
    // from reaching other tests.
    auto p = outputPath("shots/menu.png");
    ::unsetenv("LRC_OUT");
    EXPECT_EQ(p, dir / "shots" / "menu.png");
    // The parent folder is made along with the path, so a caller can open the file straight away.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "shots"));
    ::setenv("LRC_OUT", "/nonexistent-lrc-out", 1);
    EXPECT_EQ(outputPath((dir / "x.png").string()), dir / "x.png") << "absolute paths stay";
    ::unsetenv("LRC_OUT");
    // The checks above do not return early, so the folder is removed even when one of them fails.
    std::filesystem::remove_all(dir);
}

// A mover that walks on scaled time (it stops when paused) or, wrongly, on unscaled time.
struct Walker : Behaviour<Walker> {
    static constexpr const char* kTypeName = "Walker";
    bool unscaled = false;
    static void describe(Describe<Walker>& d) { d.field("unscaled", &Walker::unscaled); }
    void update() override {
        // With timeScale at 0 the scaled step is 0 and the walker stands still, while the unscaled
        // one keeps adding. That is the movement the pause probe has to notice.
        owner()->localPosition.x += unscaled ? engine().unscaledDeltaTime() : engine().deltaTime();
    }
};

// The pause prefab's shape: Pause/PauseButton, Pause/PausePanel/ResumeButton.
struct PauseSwitch : Behaviour<PauseSwitch> {
    static constexpr const char* kTypeName = "PauseSwitch";
    // Set by PausableScene once the panel exists; Pause and Resume need it.
    Obj panel;
    static void describe(Describe<PauseSwitch>& d) {
        d.action("Pause", &PauseSwitch::Pause).action("Resume", &PauseSwitch::Resume);
    }
    // Stops the clock and shows the panel. The probe's message reports on both, so a pause button
    // has to do both.
    void Pause() {
        engine().timeScale = 0;
        show(panel);
    }
    void Resume() {
        engine().timeScale = 1;
        hide(panel);
    }
};

// Adds a walker and a pause menu to the basic scene. The base constructor runs first, so the
// canvas is there to hang the walker on.
struct PausableScene : Scene {
    Walker* walker;
    PauseSwitch* pause;
    GameObject* pauseRoot;

    // Unlike button() in the base, the click goes to the PauseSwitch on pauseRoot and not to the
    // pressed object, so pauseRoot has to be set before this is called.
    GameObject& pressable(const std::string& name, GameObject* parent, Vec2 at, const char* method) {
        auto& o = e.create(name, parent);
        o.localPosition = {at.x, at.y, 0};
        o.size = {160, 160};
        o.add<Image>();
        Binding bind;
        bind.target = Obj(pauseRoot);
        bind.component = "PauseSwitch";
        bind.method = method;
        o.add<Button>().onClick.push_back(bind);
        return o;
    }

    PausableScene() {
        auto& w = e.create("Walker", canvas);
        walker = &w.add<Walker>();
        pauseRoot = &e.create("Pause");
        pauseRoot->add<Canvas>();
        pause = &pauseRoot->add<PauseSwitch>();
        pressable("PauseButton", pauseRoot, {800, 400}, "Pause");
        auto& panel = e.create("PausePanel", pauseRoot);
        // Starts hidden, matching the running clock.
        panel.setActive(false);
        pause->panel = Obj(&panel);
        pressable("ResumeButton", &panel, {0, 0}, "Resume");
        // The second frame of the set-up, after the one in the base. Time has passed before a test
        // begins, so tests measure from values they read first instead of from 0.
        e.frame(1.0f / 60);
    }

    // Like run(), but also hands out how many pause probes the runner made. Both pointers are
    // written without a check, so neither may be null.
    bool probed(const std::string& text, std::string* err, std::size_t* probes) {
        Script sc = parseScript(text);
        ScriptRunner r(e, host, "t.lrc", std::move(sc));
        std::ostringstream o, errs;
        bool ok = r.run(o, errs);
        *err = errs.str();
        *probes = r.probes();
        return ok;
    }
};

TEST(ScriptRunner, PauseProbeHoldsWhenNothingMovesWhilePaused) {
    PausableScene s;
    std::string err;
    std::size_t probes = 0;
    float x0 = s.walker->owner()->localPosition.x;
    double t0 = s.e.time();
    // A one-frame wait and a wait with the pointer held go unprobed.
    ASSERT_TRUE(s.probed("probe pause 2\nwait 1\nwait 0.016\npress Go\nwait 1\nrelease\nprobe pause 0\nwait 1\n", &err,
                         &probes))
        << err;
    // Only the first wait is probed: the second lasts one frame, the third has the pointer down,
    // and the last comes after "probe pause 0" has switched probing off.
    EXPECT_EQ(probes, 1u);
    // In order: the first wait, the probe's 2 s at 60 frames each, the one-frame wait, the wait
    // with the pointer held and the unprobed wait, 301 in all.
    EXPECT_EQ(s.host.frames, 60 + 120 + 1 + 60 + 60) << "the probe's two seconds are paused frames";
    // Of the 301 frames the 120 paused ones add nothing, which leaves 181 of game time. The
    // walker's distance below gives the same sum.
    EXPECT_NEAR(s.e.time() - t0, 181.0 / 60, 1e-4) << "the probe adds no game time";
    EXPECT_NEAR(s.walker->owner()->localPosition.x - x0, 181.0f / 60, 1e-3f);
    EXPECT_EQ(s.e.timeScale, 1);
    // The panel still exists, but the lookup does not return it once Resume has hidden it.
    EXPECT_FALSE(s.e.findPath("Pause/PausePanel"));
}

TEST(ScriptRunner, PauseProbeFailsNamingWhatMovedWhilePaused) {
    PausableScene s;
    s.walker->unscaled = true;
    std::string err;
    std::size_t probes = 0;
    EXPECT_FALSE(s.probed("wait 0.5\nprobe pause 1\nwait 0.5\n", &err, &probes));
    // Finding the text at index 0 makes this a prefix test. The positions after the bracket are
    // left out, as they depend on how far the walker got.
    EXPECT_EQ(err.rfind("t.lrc:3: expected nothing to change while paused for 1 s (pause probe) (got 'Canvas/Walker' "
                        "position [",
                        0),
              0u)
        << err;
}

TEST(ScriptRunner, PauseProbeFailsWhenThePauseButtonDoesNotPause) {
    PausableScene s;
    // The button stays in place and can be pressed, but calls nothing, so the clock stays at 1 and
    // no panel appears.
    findTarget(s.e, "Pause/PauseButton")->get<Button>()->onClick.clear();
    std::string err;
    std::size_t probes = 0;
    EXPECT_FALSE(s.probed("probe pause 1\nwait 0.5\n", &err, &probes));
    EXPECT_EQ(err, "t.lrc:2: expected the pause button to pause (pause probe) (got timeScale 1.000000, no pause panel)\n");
}

// Shows its target in its start, as a menu shows its privacy notice.
struct ShowOnStart : Behaviour<ShowOnStart> {
    static constexpr const char* kTypeName = "ShowOnStart";
    Obj target;
    static void describe(Describe<ShowOnStart>&) {}
    // Runs with the scene's first frame and not while the scene is built, so whether the target is
    // visible tells if that frame has happened.
    void start() override { show(target); }
};

TEST(ScriptRunner, UntilSceneReturnsAfterTheNewScenesFirstFrame) {
    Scene s;
    s.e.sceneList = {"Next"};
    // Returns the function that fills the engine for a scene, or an empty one for a name it does
    // not know.
    s.e.scenePreparer = [](const std::string& name) -> std::function<void(Engine&)> {
        if (name != "Next") return {};
        return [](Engine& e) {
            auto& root = e.create("Root");
            auto& notice = e.create("Notice", &root);
            notice.setActive(false);
            root.add<ShowOnStart>().target = Obj(&notice);
        };
    };
    std::string err;
    // Right after the load no frame has run, so Notice is still hidden. The until then waits for
    // the first frame, in which start() shows it, and that is the single frame counted below.
    EXPECT_TRUE(s.run("load Next\nexpect inactive Notice\nuntil scene Next timeout 1\nexpect active Notice\n", &err)) << err;
    EXPECT_EQ(s.host.frames, 1);
    // The name already matches, but without a frame the scene does not count yet, and the message
    // says so.
    EXPECT_FALSE(s.run("load Next\nexpect scene Next\n", &err));
    EXPECT_EQ(err, "t.lrc:2: expected scene Next (got scene Next before its first frame)\n");

    // A load the game requests happens at the end of a frame; the scene counts one frame later.
    s.host.frames = 0;
    s.e.loadScene("Next");
    EXPECT_TRUE(s.run("until scene Next timeout 1\nexpect active Notice\n", &err)) << err;
    EXPECT_EQ(s.host.frames, 2);
}

}  // namespace
}  // namespace lrc::app
