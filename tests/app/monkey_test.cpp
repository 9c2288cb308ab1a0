// Random play and control flow in scripts: blocks and guards run what their checks
// say, the monkey stays off the way out and leaves the game running, and the inputs
// it prints replay the same play. A run a frame at a time (the page's) plays the same.
#include <gtest/gtest.h>

#include <sstream>

#include "app/checks.hpp"
#include "app/monkey.hpp"
#include "app/runner.hpp"
#include "common/ui.hpp"

namespace lrc::app {
namespace {

// Counts its presses; "Pause" and "Resume" also stop and start the clock as the pause panel does.
struct Counter : Behaviour<Counter> {
    // The name string that ties scripts and bindings to this type: button() binds to "Counter",
    // and checks read paths such as Go.Counter.hits.
    static constexpr const char* kTypeName = "Counter";
    int hits = 0;
    // Copied in by button() from the scene. Pause and Resume use it without a null check, so the
    // panel has to exist before the first button is made.
    GameObject* panel = nullptr;
    static void describe(Describe<Counter>& d) {
        d.field("hits", &Counter::hits).action("Hit", &Counter::Hit).action("Pause", &Counter::Pause)
         .action("Resume", &Counter::Resume);
    }
    void Hit() { ++hits; }
    // Counts the press as well as pausing, so the replay test can compare presses of this button
    // in the same way as those of Go.
    void Pause() {
        ++hits;
        engine().timeScale = 0;
        panel->setActive(true);
    }
    void Resume() {
        ++hits;
        engine().timeScale = 1;
        panel->setActive(false);
    }
};

// Runs each frame straight away at a fixed step, so a play depends on the script and seed and
// never on the wall clock. The counter sees only frames asked for through the host, not the one
// the Scene constructor runs itself.
struct Host : ScriptHost {
    Engine& e;
    int frames = 0;
    explicit Host(Engine& en) : e(en) {}
    bool frame() override {
        e.frame(frameTime());
        ++frames;
        return true;
    }
    // With this step a script's seconds become frames: 0.1 s is 6 frames and 6 s is 360.
    float frameTime() const override { return 1.0f / 60; }
    bool screenshot(const std::filesystem::path&) override { return true; }
    bool dump(const std::filesystem::path&) override { return true; }
};

// A main canvas with Go and Pause, and a hidden pause panel with HomeButton and ResumeButton.
// Tests build a new one for each script they compare, because hits, the time scale and the panel's
// state stay in the engine after a run. The engine is declared before the host, which keeps a
// reference to it.
struct Scene {
    Engine e;
    Host host{e};
    GameObject* canvas;
    GameObject* panel;

    // Makes an image with a Counter and a Button whose click calls the given action on that same
    // object's Counter, so each button counts its own presses. Without a parent it goes on the
    // main canvas.
    Counter& button(const std::string& name, Vec2 at, Vec2 size, const char* action, GameObject* parent = nullptr) {
        auto& o = e.create(name, parent ? parent : canvas);
        o.localPosition = {at.x, at.y, 0};
        o.size = size;
        o.add<Image>();
        auto& c = o.add<Counter>();
        // Takes the pointer as it is now, which is why the constructor makes the panel before any
        // button.
        c.panel = panel;
        Binding b;
        b.target = Obj(&o);
        // Component and method are looked up by string, so these have to match kTypeName and the
        // action names given in describe().
        b.component = "Counter";
        b.method = action;
        o.add<Button>().onClick.push_back(b);
        return c;
    }

    Scene() {
        canvas = &e.create("Canvas");
        canvas->add<Canvas>();
        panel = &e.create("PausePanel");
        // The high order puts the panel above the main canvas while it is shown.
        panel->add<Canvas>().sortingOrder = 50;
        // The panel starts hidden to match a running clock; from here on only Pause and Resume
        // change the two, always together.
        panel->setActive(false);
        button("Go", {-500, 0}, {300, 300}, "Hit");
        button("Pause", {800, 400}, {200, 200}, "Pause");
        // The way out is big and sits in the middle of the pause panel, where taps go.
        button("HomeButton", {200, 0}, {900, 700}, "Hit", panel);
        button("ResumeButton", {-600, 0}, {200, 200}, "Resume", panel);
        // Runs on the engine directly, so host.frames is still 0 when a script starts.
        e.frame(1.0f / 60);
    }
    // HomeButton and ResumeButton sit under a panel that is normally hidden when this is asked,
    // hence the extra argument to the lookup. The result is used unchecked, so the name has to
    // exist in the scene.
    int hits(const char* name) { return findTarget(e, name, true)->need<Counter>().hits; }

    // Parses and plays a text on this scene under the label t.lrc, which is the name the expected
    // messages carry. Each call has its own runner but shares the scene, so hits add up over
    // calls. A parse error fails the test without stopping it.
    bool run(const std::string& text, std::string* err = nullptr, unsigned long long seed = 1) {
        Script s = parseScript(text);
        EXPECT_TRUE(s.errors.empty()) << (s.errors.empty() ? "" : s.errors[0].message);
        ScriptRunner r(e, host, "t.lrc", std::move(s));
        // The seed has to be in place before the run; it matters only to scripts with a monkey
        // command.
        r.seedMonkey(seed);
        std::ostringstream out, errs;
        bool ok = r.run(out, errs);
        if (err) *err = errs.str();
        return ok;
    }
};

TEST(ScriptFlow, BlocksAndGuardsRunWhatTheirChecksSay) {
    struct Case {
        const char* script;
        int goHits;
    };
    // The number of hits tells which branch ran. In the nested case the first else belongs to the
    // inner if, whose check is false, so Go is clicked once and the outer else is skipped. In the
    // second loop the body stops at 3 hits and the click after end makes 4. A failed try leaves
    // the run passing.
    const Case cases[] = {
        {"if active Go then click Go", 1},
        {"if inactive Go then click Go", 0},
        {"if active Go\nclick Go\nclick Go\nend", 2},
        {"if missing Go\nclick Go\nelse\nclick Go\nclick Go\nclick Go\nend", 3},
        {"if active Go\nclick Go\nelse\nclick Go\nclick Go\nend\nclick Go", 2},
        {"if active Go\nif missing Go\nclick Go\nelse\nclick Go\nend\nelse\nclick Go\nclick Go\nend", 1},
        {"if active Go\nif active Go then if active Go then click Go\nend", 1},
        {"while Go.Counter.hits < 5\nclick Go\nend", 5},
        {"while Go.Counter.hits < 3\nif Go.Counter.hits < 10 then click Go\nend\nclick Go", 4},
        {"try click Nothing\nclick Go", 1},
        {"try click Go", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // A new scene for each case, so the hits start from 0.
        Scene s;
        std::string err;
        EXPECT_TRUE(s.run(c.script, &err)) << err;
        EXPECT_EQ(s.hits("Go"), c.goHits);
    }
}

TEST(ScriptFlow, FailuresNameTheLine) {
    struct Case {
        const char* script;
        const char* err;
    };
    const Case cases[] = {
        {"if active Go then click Nothing", "t.lrc:1: expected an active object 'Nothing' to click (got none)\n"},
        {"wait 0.1\nwhile active Go timeout 0.5\nwait 0.1\nend",
         "t.lrc:2: expected active Go to stop holding within 0.5 s (got it still holds)\n"},
        {"while active Go timeout 0.2\nend", "t.lrc:1: expected active Go to stop holding within 0.2 s (got it still holds)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Scene s;
        std::string err;
        EXPECT_FALSE(s.run(c.script, &err));
        EXPECT_EQ(err, c.err);
    }
}

TEST(ScriptFlow, MalformedBlocksAreReportedBeforeAnythingRuns) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    // The parser alone finds these, with no scene built. A stray else is reported where it stands,
    // even inside an open while, but an if that is never closed is reported at its opening line,
    // since the end of the text says nothing about which block is open.
    const Case cases[] = {
        {"click Go\nelse", 2, "else without its 'if CHECK' (a block if has no 'then')"},
        {"end", 1, "end without its 'if' or 'while'"},
        {"while active Go\nelse\nend", 2, "else without its 'if CHECK' (a block if has no 'then')"},
        {"if active Go\nclick Go", 1, "if without its 'end'"},
        {"if active Go then while active Go", 1, "'while' cannot stand after then (use a block: if CHECK ... end)"},
        {"try include other.lrc", 1, "'include' cannot stand after try (use a block: if CHECK ... end)"},
        {"if active Go then", 1, "then needs a command"},
        {"touch 1", 1, "touch needs world coordinates X,Y (got '1')"},
        {"monkey", 1, "monkey needs a number of seconds (got '')"},
        {"monkey 5 avoid", 1, "'avoid' needs object names separated by commas"},
        {"while active Go timeout x\nend", 1, "timeout needs a number of seconds (got 'x')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Script s = parseScript(c.script);
        // Stops here on an empty list, because the next lines index it. Only the first error is
        // compared.
        ASSERT_FALSE(s.errors.empty());
        EXPECT_EQ(s.errors[0].line, c.line);
        EXPECT_EQ(s.errors[0].message, c.message);
    }
}

// The replay printed after a failure, as a script of its own.
std::string replayOf(const std::string& err) {
    std::istringstream in(err);
    std::string line, script;
    bool inReplay = false;
    while (std::getline(in, line)) {
        // Tested before the flag is set below, so the heading with "to replay it" stays out and
        // the script starts on the line after it. Without such a heading the result is empty.
        if (inReplay) script += line + "\n";
        if (line.find("to replay it") != std::string::npos) inReplay = true;
    }
    return script;
}

TEST(Monkey, PlaysAroundTheWayOutEndsRunningAndPrintsAReplayOfItsInputs) {
    for (unsigned long long seed : {1ull, 2ull, 3ull, 4ull}) {
        SCOPED_TRACE(seed);
        Scene s;
        std::string err;
        // A check that cannot hold ends the script, so the play is printed.
        EXPECT_FALSE(s.run("monkey 40\nexpect static timeScale == 1\nexpect Go.Counter.hits < 0", &err, seed));
        EXPECT_NE(err.find("t.lrc:3: expected Go.Counter.hits < 0"), std::string::npos) << err;
        EXPECT_NE(err.find("random play of t.lrc:1 with --seed " + std::to_string(seed)), std::string::npos);
        // The script has no avoid list, so the monkey keeps off this button by its own rules.
        EXPECT_EQ(s.hits("HomeButton"), 0);
        EXPECT_GT(s.hits("Go"), 0);
        EXPECT_GT(s.hits("Pause"), 0) << "the pause panel is part of the play";

        // This run uses the default seed 1 whatever seed the play had, so for seeds 2 to 4 the
        // match comes from the printed lines. It passes because the replay does not repeat the
        // failing check.
        Scene again;
        EXPECT_TRUE(again.run(replayOf(err)));
        for (const char* b : {"Go", "Pause", "ResumeButton", "HomeButton"}) EXPECT_EQ(again.hits(b), s.hits(b)) << b;
        // Both scenes ran one frame while being built, so equal totals mean the replay also takes
        // as many frames as the play did.
        EXPECT_EQ(again.e.frameCount(), s.e.frameCount());
    }
}

TEST(Monkey, ASeedPlaysTheSameAndOtherSeedsPlayOtherwise) {
    // Ends in a check that cannot hold, only to have the replay printed. Each call plays on a new
    // scene, so nothing but the seed differs.
    auto play = [](unsigned long long seed) {
        Scene s;
        std::string err;
        s.run("monkey 20\nexpect Go.Counter.hits < 0", &err, seed);
        return replayOf(err);
    };
    EXPECT_EQ(play(7), play(7));
    // Also keeps the line above honest: if no replay were printed, both texts would be empty and
    // this would fail.
    EXPECT_NE(play(7), play(8));
}

TEST(Monkey, NamesToAvoidAreNeverPressed) {
    Scene s;
    EXPECT_TRUE(s.run("monkey 30 avoid Go,Pause"));
    EXPECT_EQ(s.hits("Go"), 0);
    EXPECT_EQ(s.hits("Pause"), 0);
}

// The browser runs the script one frame per animation frame: each advance() runs exactly one
// frame and comes back, the runner's place (loops, guards, the monkey's play) kept between.
TEST(ScriptFlow, AFrameAtATimePlaysAsTheWholeRunDoes) {
    // Between them these cover waits, a held and a dragged pointer, a loop, a skipped else, a try
    // that fails, checks that end the run, the monkey, and a script that needs no frame at all.
    const char* scripts[] = {
        "wait 0.2\nclick Go\nhold Go 0.1\nexpect Go.Counter.hits == 1",
        "while Go.Counter.hits < 3\nclick Go\nwait 0.05\nend\nif active Go\nframes 2\nelse\nclick Go\nend\n"
        "try until Go.Counter.hits == 9 timeout 0.1\nexpect Go.Counter.hits == 3",
        "drag Go to Pause over 0.1\nclick Go\nframes 1",
        "frames 2\nuntil Go.Counter.hits == 1 timeout 0.1",
        "monkey 6\nexpect static timeScale == 1\nexpect Go.Counter.hits < 0",
        "click Go",
    };
    for (const char* text : scripts) {
        SCOPED_TRACE(text);
        Scene whole;
        std::string wholeErr;
        bool ok = whole.run(text, &wholeErr, 5);

        Scene s;
        // Built by hand rather than through run(), because the runner has to live on between the
        // calls to advance().
        ScriptRunner r(s.e, s.host, "t.lrc", parseScript(text));
        r.seedMonkey(5);
        std::ostringstream out, err;
        int calls = 0;
        // The last call, which returns false, is counted too. A script of only "click Go" thus
        // takes one call and no frame, which is the "+ 1" checked below.
        for (bool more = true; more; ++calls) {
            int before = s.host.frames;
            more = r.advance(out, err);
            // True goes with exactly one frame and false with none.
            ASSERT_EQ(s.host.frames - before, more ? 1 : 0) << "call " << calls;
            // Stops a script that never ends from hanging the test.
            ASSERT_LT(calls, 10000);
        }
        EXPECT_FALSE(r.advance(out, err)) << "an ended run stays ended";
        EXPECT_EQ(r.passed(), ok);
        // Read after the extra advance() above, so it also shows that calling an ended run prints
        // nothing more.
        EXPECT_EQ(err.str(), wholeErr);
        EXPECT_EQ(s.host.frames, whole.host.frames);
        EXPECT_EQ(calls, s.host.frames + 1);
        for (const char* b : {"Go", "Pause", "ResumeButton", "HomeButton"}) EXPECT_EQ(s.hits(b), whole.hits(b)) << b;
    }
}

}  // namespace
}  // namespace lrc::app
