// The grown-ups' gate and settings in the real menu scene, through the real input path.
#include <cstdlib>
#include <random>

#include "common/input.hpp"
#include "common/platform.hpp"
#include "common/random.hpp"
#include "common/scene_loader.hpp"
#include "shell/ParentalGate.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace lrc {

// Plays the grown-ups' gate in the loaded menu scene with presses at screen positions, so finding
// the button under a finger and the gate's own rules are tested together. The fixture registers
// the component types, installs the loader, then loads the scene and keeps a pointer to its gate,
// which load() renews. Tests read the wanted digits from gate->answer and tap the matching keys,
// and the event log tells whether the page opened. A long random run bounds how often guessing
// gets through, and the last tests cover seeding and clearing the progress.
void registerShell(Registry& r);

namespace {

struct ParentalGateTest : ShellTest {
    ParentalGate* gate = nullptr;

    void SetUp() override {
        registerEngineComponents();
        registerShell(registry());
        installSceneLoader(e, LRC_CONTENT_DIR);
        e.platform().config.privacyUrl = "file:///privacy.html";
        load();
    }
    void load() {
        ASSERT_TRUE(e.loadSceneNow("MainView"));
        runFor(1.0f);
        // The panel is hidden until the gate is asked, and the extra true lets findPath return
        // hidden objects too.
        GameObject* panel = e.findPath("ParentalGate/GatePanel", true);
        ASSERT_NE(panel, nullptr);
        gate = &panel->need<ParentalGate>();
        // Drops what loading logged, so later checks see only what the taps caused.
        eventLog().clear();
    }
    // Without a hold, press and release reach the same frame. A hold runs in coarse 0.1 s steps,
    // so even 3.5 s costs about 35 frames. The closing frame lets the tap take effect before the
    // caller looks.
    void tapAt(Vec2 s, float hold = 0) {
        pointer().pointerDown(s);
        if (hold > 0) runFor(hold, 0.1f);
        pointer().pointerUp(s);
        e.frame(1.0f / 60);
    }
    Vec2 screenOf(const std::string& name) {
        GameObject* o = e.find(name);
        // An object that is not found gives a point outside the screen, so the tap lands on
        // nothing.
        return o ? e.camera.worldToScreen(o->position().xy()) : Vec2{-1, -1};
    }
    void tap(const std::string& name) { tapAt(screenOf(name)); }
    bool gateUp() { return gate->gameObject().activeInHierarchy(); }
};

TEST_F(ParentalGateTest, OnlyTheAskedDigitsInOrderOpenThePage) {
    // Each row: what the grown-up presses, given the answer; whether the page opens.
    struct Row { const char* what; std::function<std::vector<std::string>(const std::string&)> keys; bool opens; };
    auto key = [](char d) { return std::string("Key") + d; };
    // Wrong digits are made from the right one modulo 10, so they stay digits and always differ: 9
    // + 1 gives 0, and 7 + 5 gives 2.
    const Row rows[] = {
        {"the answer", [&](const std::string& a) { std::vector<std::string> k; for (char d : a) k.push_back(key(d)); return k; }, true},
        {"a wrong first digit", [&](const std::string& a) { return std::vector<std::string>{key(char('0' + (a[0] - '0' + 1) % 10))}; }, false},
        {"right, wrong, right", [&](const std::string& a) {
             // The second key already closes the gate, so the third press, although it is the
             // right digit, must not count.
             return std::vector<std::string>{key(a[0]), key(char('0' + (a[1] - '0' + 5) % 10)), key(a[2])}; }, false},
        {"two right, then close", [&](const std::string& a) { return std::vector<std::string>{key(a[0]), key(a[1]), "GateCloseButton"}; }, false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        eventLog().clear();
        tap("VisitButton");
        ASSERT_TRUE(gateUp()) << "the privacy link asks the gate first";
        EXPECT_TRUE(logged("url").empty());
        // A copy is needed because the gate empties its answer when it closes, while the keys are
        // still being worked out from it.
        std::string answer = gate->answer;
        ASSERT_EQ(answer.size(), 3u);
        EXPECT_NE(e.findPath("ParentalGate/GatePanel/Panel/Question")->need<Text>().text.find("press"), std::string::npos);
        for (auto& k : r.keys(answer)) tap(k);
        EXPECT_EQ(logged("url"), r.opens ? std::vector<std::string>{"file:///privacy.html"} : std::vector<std::string>{});
        EXPECT_FALSE(gateUp()) << "the gate closes after a pass, a wrong digit or the close button";
        EXPECT_TRUE(gate->answer.empty());
    }
}

// A child tapping and holding at random, half the time straight on the big keys: each try
// ends when the gate closes (a wrong digit, the close button) or after 60 touches.
TEST_F(ParentalGateTest, RandomTapsAndHoldsPassItFarLessThanOnceIn200Tries) {
    // The fixed seed gives the generator the same sequence on each run, so a surprising count can
    // be repeated.
    std::mt19937 rng(20261225);
    std::uniform_real_distribution<float> x(0, 1920), y(0, 1080), u(0, 1);
    std::vector<std::string> targets{"GateCloseButton"};
    for (int d = 0; d < 10; ++d) targets.push_back("Key" + std::to_string(d));
    const int tries = 10000;
    int passes = 0;
    for (int t = 0; t < tries; ++t) {
        bool passed = false;
        gate->ask([&] { passed = true; });
        for (int touch = 0; touch < 60 && gateUp(); ++touch) {
            // Half the touches pick one of eleven targets, the close button and ten keys, with
            // equal chance; the others fall anywhere on 1920 by 1080.
            Vec2 at = u(rng) < 0.5f ? screenOf(targets[rng() % targets.size()]) : Vec2{x(rng), y(rng)};
            // About three touches in ten are held, for 0.2 to 3.5 s.
            float hold = u(rng) < 0.3f ? 0.2f + 3.3f * u(rng) : 0;
            tapAt(at, hold);
        }
        // A try that used up its 60 touches leaves the gate open; it is closed so that the next
        // ask starts from a shut gate.
        if (gateUp()) gate->OnClose();
        passes += passed;
    }
    std::printf("parental gate: the monkey passed %d of %d tries\n", passes, tries);
    // Multiplying avoids integer division: with 10000 tries, 49 passes give 9800 and are accepted,
    // while 50 give 10000 and fail.
    EXPECT_LT(passes * 200, tries);
}

// The hospital's panel is drawn from the seeded std::rand: a gate shown on the way must not
// shift it, and the same seed must ask the same digits again.
TEST_F(ParentalGateTest, AGateLeavesTheSeededDrawsAsTheyWereAndRepeatsWithItsSeed) {
    auto run = [&](bool withGate) {
        // The two generators are seeded separately: std::rand is the one that must stay untouched,
        // and seedRandom steers the gate's digits.
        std::srand(12);
        seedRandom(12);
        std::string asked;
        if (withGate) {
            tap("VisitButton");
            asked = gate->answer;
            gate->OnClose();
        }
        // The next std::rand draw is the probe. If showing the gate had used even one draw, this
        // number would differ from the run without a gate.
        return std::pair{asked, std::rand()};
    };
    const auto plain = run(false), gated = run(true), again = run(true);
    EXPECT_EQ(gated.second, plain.second);
    EXPECT_EQ(again.first, gated.first);
    seedRandom(13);
    tap("VisitButton");
    EXPECT_NE(gate->answer, gated.first) << "another seed, another question";
}

TEST_F(ParentalGateTest, StartingOverClearsBothSidesProgressOnlyAfterYes) {
    auto progress = [&] { return std::pair{e.prefs().getInt("Skip"), e.prefs().getInt("skip")}; };
    e.prefs().setInt("Skip", 1);
    e.prefs().setInt("skip", 1);
    e.prefs().setInt("PrivacyAccepted", 1);
    // Loads the menu again so that it starts with the preferences just written, and so that gate
    // points into the new scene.
    load();
    tap("GrownUpsButton");
    ASSERT_TRUE(gateUp());
    // The loop walks a copy of the answer, because the last right digit closes the gate and
    // empties the original during the loop.
    for (char d : std::string(gate->answer)) tap(std::string("Key") + d);
    ASSERT_TRUE(e.findPath("GrownUps/SettingsPanel")) << "the settings open once the gate is passed";
    tap("StartOverButton");
    runFor(0.3f);
    tap("StartOverNo");
    EXPECT_EQ(progress(), std::pair(1, 1)) << "no keeps the progress";
    tap("StartOverButton");
    runFor(0.3f);
    tap("StartOverYes");
    EXPECT_EQ(progress(), std::pair(0, 0));
    // A missing key also reads as 0, so hasKey is asked as well to tell deleted from set to zero.
    EXPECT_FALSE(e.prefs().hasKey("Skip"));
    EXPECT_FALSE(e.prefs().hasKey("skip"));
    EXPECT_EQ(e.prefs().getInt("PrivacyAccepted"), 1) << "the notice stays accepted";
}

}  // namespace
}  // namespace lrc
