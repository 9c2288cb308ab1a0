// Washing station: the truck parks, the tool buttons hand out their tools and
// slide their bars in, each once; the level flags set the next level number.
// Also: the validator names each mission class of a misconfigured scene.
#include <filesystem>

#include "common/scene_loader.hpp"
#include "common/validate.hpp"
#include "firefighter/Washing2.hpp"
#include "game/game_register.hpp"
#include "mission_fixture.hpp"
#include "shell/MoveTweenHelper.hpp"
#include "shell/Rotator_firebridge2.hpp"

namespace lrc {
namespace {

namespace fs = std::filesystem;
// Serves two purposes: load() opens one scene below it, and the validation test checks the whole
// folder.
const fs::path kFixtures = fs::path(LRC_TEST_DIR) / "fixtures" / "firefighter";

// Keeps the panel and its Washing2 from the fixture scene. Loading and showing are separate calls,
// so that a test can change the scene or the station in between.
struct WashStationTest : MissionTest {
    GameObject* panel = nullptr;
    Washing2* station = nullptr;

    void load() {
        registerGameComponents();
        SoundManager2::instance();  // found now, so it is kept when the file replaces the scene
        ASSERT_TRUE(loadSceneFile(e, kFixtures / "scenes" / "Washing2.json"));
        panel = e.findPath("Canvas/WashingPanel", true);
        ASSERT_NE(panel, nullptr);
        station = panel->get<Washing2>();
        ASSERT_NE(station, nullptr);
    }
    // Activating the panel is what starts the station, and the step lets it run its first frame.
    // The times given to run() count from here, so settings such as helicopterWashing must be made
    // before this call.
    void showPanel() {
        panel->setActive(true);
        step();
    }
    // The lookup has to reach inactive objects, since tests ask for tools that have not appeared
    // yet. A wrong path fails the expectation but still returns inertObject(), so the test can go
    // on without dereferencing null.
    GameObject& at(const std::string& path) {
        GameObject* o = e.findPath("Canvas/WashingPanel/" + path, true);
        EXPECT_NE(o, nullptr) << path;
        return o ? *o : inertObject();
    }
};

TEST_F(WashStationTest, TheTruckParksThreeAndAHalfSecondsAfterThePanelShowsThenTheToolsAppear) {
    load();
    showPanel();
    GameObject& body = at("firebridge/body");
    // 3.3 s falls 0.2 s short of the arrival, and the 0.3 s added below makes 3.6 s, 0.1 s past
    // it. The margins keep frame rounding from deciding the result.
    run(3.3f);
    EXPECT_FALSE(at("tools").activeSelf());
    EXPECT_TRUE(tweens().isTweening(body));
    run(0.3f);
    EXPECT_TRUE(at("tools").activeSelf());
    // The helper and its tween are checked separately, because a disabled component does not by
    // itself show that the movement it started has ended.
    EXPECT_FALSE(body.need<MoveTweenHelper>().enabled());
    EXPECT_FALSE(tweens().isTweening(body)) << "the arrival stops where it is";
    EXPECT_FALSE(at("firebridge/body/dust").activeSelf());
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(at("firebridge/wheel" + std::to_string(i)).need<Rotator_firebridge2>().enabled());
    EXPECT_EQ(Selection_firefighter2::level_Num, 2) << "the level 1 panel names level 2 as next";
}

TEST_F(WashStationTest, EachButtonHandsOutItsToolAndSlidesItsBarInOnce) {
    // Each row holds a button under tools, the tool it shows and the bar it slides in, the last
    // two lying directly under the panel. Objects are found by name, so the irregular capitals and
    // "finisher (2)" have to match the scene.
    const char* rows[][3] = {
        {"blowerButton", "blower", "Progressbarblower"},
        {"stainButton", "stainRemover", "ProgressbarStain"},
        {"waterMachineButton", "waterPipe", "ProgressbarWaterPipe"},
        {"spongeButton", "sponge", "ProgressbarSponge"},
        {"showerBrushButton", "showerbrush", "Progressbarbrush"},
        {"polishButton", "polish", "ProgressbarPolish"},
        {"towelButton", "towel", "Progressbartowel"},
        {"finisherButton", "finisher (2)", "Progressbarfinisher"},
    };
    load();
    showPanel();
    run(3.6f);
    // Counts the presses that should have sounded. The sound total has to equal it, so after the
    // third row exactly 3 sounds are expected.
    int n = 0;
    for (auto& r : rows) {
        SCOPED_TRACE(r[0]);
        GameObject& b = at(std::string("tools/") + r[0]);
        // The previous tool's completion enables the next button and its pulse.
        b.need<Button>().setEnabled(true);
        // Checked before the click, so that the stopped pulse found later is a result of the press
        // and not how the button was all along.
        EXPECT_TRUE(tweens().isTweening(b));
        EXPECT_FALSE(at(r[1]).activeSelf());
        click(b);
        ++n;
        EXPECT_FALSE(b.need<Button>().enabled());
        EXPECT_FALSE(b.need<ScaleTweenHelper>().enabled());
        EXPECT_FALSE(tweens().isTweening(b)) << "the button stops pulsing";
        EXPECT_TRUE(at(r[1]).activeSelf());
        EXPECT_TRUE(at(r[2]).need<MoveTweenHelper>().enabled());
        EXPECT_EQ(sounds("PlayToolIconSound"), n);
        click(b);
        EXPECT_EQ(sounds("PlayToolIconSound"), n) << "a pressed button cannot be pressed again";
    }
    EXPECT_EQ(logged("error"), std::vector<std::string>{});
}

TEST_F(WashStationTest, AButtonsBarMissingLeavesOnlyTheSlideOut) {
    load();
    // The bar goes before the panel shows, so the station never has it. The press must still show
    // the tool, disable the button and sound, with a single error logged.
    e.destroy(&at("Progressbartowel"));
    showPanel();
    run(3.6f);
    GameObject& b = at("tools/towelButton");
    b.need<Button>().setEnabled(true);
    click(b);
    EXPECT_TRUE(at("towel").activeSelf());
    EXPECT_FALSE(b.need<Button>().enabled());
    EXPECT_EQ(sounds("PlayToolIconSound"), 1);
    EXPECT_EQ(logged("error").size(), 1u);
}

TEST_F(WashStationTest, OnTheHelicopterPanelNothingIsScheduledAndTheWheelsAreLeftAlone) {
    load();
    station->helicopterWashing = true;
    showPanel();
    // 5 s is well past the time at which the truck parks on the ordinary panel, so tools still
    // hidden here mean that no arrival is on its way.
    run(5);
    EXPECT_FALSE(at("tools").activeSelf()) << "the helicopter's scene shows its tools itself";
    EXPECT_TRUE(at("firebridge/wheel1").need<Rotator_firebridge2>().enabled());
    EXPECT_TRUE(at("firebridge/body/dust").activeSelf());
    EXPECT_EQ(Selection_firefighter2::level_Num, 2);
}

TEST_F(WashStationTest, TheLevelFlagsNameTheNextLevelAndTheLastTrueOneWins) {
    struct Case {
        bool flags[5];
        int next;
    };
    // Levels 1 to 4 lead to the number after them and level 5 goes back to 1. With level_1 and
    // level_3 both set the answer is 4, not 2. With no flag set, the 7 stored beforehand stays.
    const Case cases[] = {
        {{true, false, false, false, false}, 2}, {{false, true, false, false, false}, 3},
        {{false, false, true, false, false}, 4}, {{false, false, false, true, false}, 5},
        {{false, false, false, false, true}, 1}, {{true, false, true, false, false}, 4},
        {{false, true, false, false, true}, 1},  {{false, false, false, false, false}, 7},
    };
    for (const Case& c : cases) {
        // level_Num is static and outlives each case. No flag produces 7, so the row without flags
        // can show that nothing was written.
        Selection_firefighter2::level_Num = 7;
        GameObject& o = hidden("WashingPanel");
        Washing2& w = o.add<Washing2>();
        // Takes the path that schedules no arrival, so this bare object needs no truck, wheels or
        // tools.
        w.helicopterWashing = true;
        // Listed in level order, so that a row's array can be copied over by index.
        bool* flags[] = {&w.level_1, &w.level_2, &w.level_3, &w.level_4, &w.level_5};
        for (int i = 0; i < 5; ++i) *flags[i] = c.flags[i];
        o.setActive(true);
        step();
        EXPECT_EQ(Selection_firefighter2::level_Num, c.next) << testing::PrintToString(c.flags);
    }
}

TEST(MissionValidation, EveryMisconfiguredMissionClassIsNamedAndTheWashingPanelPasses) {
    registerGameComponents();
    std::vector<std::string> notes;
    const std::vector<std::string> problems = validateScenes(kFixtures, &notes);
    for (const std::string& p : problems)
        EXPECT_EQ(p.find("Washing2.json"), std::string::npos) << "the washing fixture is complete: " << p;
    for (const char* cls : {"CityView2", "JungleView2", "Demo2", "Demo_Jungle2", "Fueling2", "Fueling_helicopter2",
                            "Toggle_Box2", "Firebridge_Handler2", "FireTrigger2", "ladderTrigger2", "Washing2",
                            "Plane_Crash2", "Helicopter_Handler2", "Road_Accident2"}) {
        // For Fueling2 the text sought is "Canvas/Fueling2: Fueling2 expects ". The full prefix
        // ties the problem to the object as well as the class, where a bare class name could match
        // a mention elsewhere.
        const std::string where = std::string("Canvas/") + cls + ": " + cls + " expects ";
        bool named = false;
        for (const std::string& p : problems) named = named || p.find(where) != std::string::npos;
        EXPECT_TRUE(named) << cls;
    }
}

}  // namespace
}  // namespace lrc
