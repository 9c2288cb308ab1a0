// The two selection screens, the case-dependent components and the run state.
#include "common/platform.hpp"
#include "common/statics.hpp"
#include "shell/CheckingPanel2.hpp"
#include "shell/GameManager.hpp"
#include "shell/MySelection2.hpp"
#include "shell/Play_TimeDetector2.hpp"
#include "shell/Selection_firefighter2.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace lrc {

// Tests the two page-by-page selection screens, the components that follow the chosen case, and
// the values that outlive a scene. The chosen case lives in the static MySelection2::SceneName:
// the selection screen writes it when a case button is pressed, and other components read it when
// they start. Tests of those readers therefore set it first, build the objects inactive, and
// activate them once their fields are filled. The page tests share a fixture that sums up the
// visible page and arrows in a short string.
void registerShell(Registry& r);

namespace {

struct ShellSelectionTest : ShellTest {
    std::vector<Obj> pages;
    Obj next, forward;

    // Builds a screen on page one with its back arrow hidden and runs its first frame. pageCount
    // must be at least 4, and 5 for Selection_firefighter2, because the pages are read by fixed
    // index.
    template <class S> S& screen(int pageCount) {
        GameObject& root = e.create("Selection");
        pages.clear();
        for (int i = 1; i <= pageCount; ++i) {
            pages.push_back(Obj(&e.create("Level" + std::to_string(i), &root)));
            pages.back()->setActive(i == 1);
        }
        next = Obj(&e.create("NextButton", &root));
        // The field is called forward, yet it holds the BackButton, and OnForwardClick goes to the
        // page before.
        forward = Obj(&e.create("BackButton", &root));
        forward->setActive(false);
        auto& s = root.add<S>();
        s.Level1 = pages[0];
        s.Level2 = pages[1];
        s.Level3 = pages[2];
        s.Level4 = pages[3];
        if constexpr (std::is_same_v<S, Selection_firefighter2>) s.Level5 = pages[4];
        s.next = next;
        s.forward = forward;
        addSoundService();
        e.frame(0.016f);
        return s;
    }
    int shownPage() const {
        int shown = 0;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->activeSelf()) shown = shown ? -1 : static_cast<int>(i) + 1;
        return shown;  // -1 when more than one is shown
    }
    /// "page next forward" after each step, e.g. "5 - <" (next hidden, forward shown).
    std::string state() const {
        return std::to_string(shownPage()) + (next->activeSelf() ? " >" : " -") + (forward->activeSelf() ? " <" : " -");
    }
};

TEST_F(ShellSelectionTest, FirefighterArrowsHideNextOnTheLastPageAndBringItBackOnlyOnPageOne) {
    auto& s = screen<Selection_firefighter2>(5);
    EXPECT_FALSE(e.platform().multiTouch);
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) { s.OnNextClick(); seen.push_back(state()); }
    for (int i = 0; i < 4; ++i) { s.OnForwardClick(); seen.push_back(state()); }
    // Next disappears on page 5 and stays hidden on the way back through 4, 3 and 2. It returns
    // only on page 1, where the back arrow goes.
    EXPECT_EQ(seen, (std::vector<std::string>{"2 > <", "3 > <", "4 > <", "5 - <",
                                              "4 - <", "3 - <", "2 - <", "1 > -"}));
    EXPECT_EQ(logged("sound").size(), 8u) << "every arrow clicks";
    s.clickHome();
    EXPECT_EQ(logged("load"), std::vector<std::string>{"GameModes"});
    EXPECT_EQ(logged("sound").size(), 8u) << "home plays no sound";
}

TEST_F(ShellSelectionTest, AmbulanceArrowsWorkTheSameOverFourPages) {
    auto& s = screen<MySelection2>(4);
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) { s.OnNextClick(); seen.push_back(state()); }
    s.OnForwardClick();
    seen.push_back(state());
    // Next is hidden on page 3 at this point, but calling its method directly still moves on to
    // page 4.
    s.OnNextClick();
    seen.push_back(state());
    for (int i = 0; i < 3; ++i) { s.OnForwardClick(); seen.push_back(state()); }
    EXPECT_EQ(seen, (std::vector<std::string>{"2 > <", "3 > <", "4 - <", "3 - <", "4 - <", "3 - <", "2 - <", "1 > -"}));
}

TEST_F(ShellSelectionTest, ArrowsLeftUpByTheSceneNeverLeaveThePageRange) {
    auto& s = screen<MySelection2>(4);
    s.OnForwardClick();
    EXPECT_EQ(state(), "1 > -");
    // Six steps from page 1 must stop at 4. The single step back then has to give 3, which shows
    // that the page count itself was held at 4 and did not run on unseen.
    for (int i = 0; i < 6; ++i) s.OnNextClick();
    EXPECT_EQ(shownPage(), 4);
    s.OnForwardClick();
    EXPECT_EQ(shownPage(), 3);
}

TEST_F(ShellSelectionTest, CaseButtonsSetTheCaseValueNotTheButtonName) {
    auto& s = screen<MySelection2>(4);
    // Two buttons store a value that differs from their name: Slipping stores slip and StomachPain
    // stores stomach.
    const std::pair<const char*, const char*> cases[] = {
        {"BikeCarCrash", "BikeCarCrash"}, {"Slipping", "slip"}, {"StomachPain", "stomach"}, {"CarHit", "CarHit"}};
    for (auto& [button, value] : cases) {
        eventLog().clear();
        press(button, s, "OnClick");
        EXPECT_EQ(MySelection2::SceneName, value);
        EXPECT_EQ(logged("sound"), std::vector<std::string>{"PlaySelectionClickSound"});
    }
    press("Slipping", s, "OnClick");
    press("StomachPain", s, "OnClick");
    EXPECT_EQ(MySelection2::SceneName, "stomach") << "the last press wins";
    eventLog().clear();
    // Here slip is a stored value and not a button name, so pressing it must change nothing and
    // make no sound.
    press("slip", s, "OnClick");
    EXPECT_EQ(MySelection2::SceneName, "stomach") << "any other name does nothing";
    EXPECT_TRUE(logged("sound").empty());
}

TEST_F(ShellSelectionTest, TheCurrentCasePanelIsShownWhenTheScreenStarts) {
    // The number is the index of the panel expected to show, in the order of the panels array
    // below; -1 means none.
    const std::pair<const char*, int> cases[] = {{"default", -1}, {"BikeCarCrash", 0}, {"slip", 1}, {"stomach", 2}, {"CarHit", 3}};
    for (auto& [name, shown] : cases) {
        MySelection2::SceneName = name;
        GameObject& root = e.create("Selection");
        // The root stays inactive until the panels are assigned, so the component starts with its
        // fields filled and with SceneName already set.
        root.setActive(false);
        auto& s = root.add<MySelection2>();
        // Pointers to the component's own fields let the loop fill them and keep their order for
        // the check.
        Obj* panels[] = {&s.BikeCarPanel, &s.SlippingPanel, &s.StomachPanel, &s.CarPanel};
        for (Obj* p : panels) {
            *p = Obj(&e.create("Panel", &root));
            (*p)->setActive(false);
        }
        root.setActive(true);
        e.frame(0.016f);
        for (int i = 0; i < 4; ++i) EXPECT_EQ((*panels[i])->activeSelf(), i == shown) << name << " panel " << i;
        e.destroy(&root);
        e.frame(0.016f);
    }
}

TEST_F(ShellSelectionTest, SkipButtonStaysOnlyOutsideACaseOrAfterAFinishedOne) {
    struct Case { const char* sceneName; int skip; bool kept; };
    // The button stays when skip is 1 or when the name is not one of the four case values.
    // Slipping is a button name, not a value, so it counts as being outside a case.
    const Case cases[] = {{"default", 0, true}, {"BikeCarCrash", 0, false}, {"slip", 0, false},
                          {"stomach", 0, false}, {"CarHit", 0, false}, {"CarHit", 1, true}, {"Slipping", 0, true}};
    for (auto& c : cases) {
        MySelection2::SceneName = c.sceneName;
        e.prefs().setInt("skip", c.skip);
        GameObject& root = e.create("Scene");
        root.setActive(false);
        auto& d = root.add<Play_TimeDetector2>();
        d.next = Obj(&e.create("next", &root));
        root.setActive(true);
        e.frame(0.016f);
        EXPECT_EQ(d.next->activeSelf(), c.kept) << c.sceneName << " skip " << c.skip;
        e.destroy(&root);
    }
}

TEST_F(ShellSelectionTest, CheckingPanelPicksTheStomachPanelOnlyForTheStomachCase) {
    // Only the exact value stomach selects the stomach panel; both another case and the default
    // get the common one.
    for (const char* name : {"stomach", "default", "slip"}) {
        MySelection2::SceneName = name;
        GameObject& root = e.create("Scene");
        root.setActive(false);
        auto& c = root.add<CheckingPanel2>();
        c.stomachPanel = Obj(&e.create("stomach", &root));
        c.commonPanel = Obj(&e.create("common", &root));
        root.setActive(true);
        e.frame(0.016f);
        bool stomach = std::string(name) == "stomach";
        EXPECT_EQ(c.stomachPanel->activeSelf(), stomach) << name;
        EXPECT_EQ(c.commonPanel->activeSelf(), !stomach) << name;
        e.destroy(&root);
    }
}

TEST_F(ShellSelectionTest, CaseFlagsOutliveTheirSceneAndAreReadableByName) {
    registerShell(registry());
    e.sceneList = {"Hospital", "AmbulanceWashing"};
    scenes["Hospital"] = [](Engine& en) { en.create("GameManager").add<GameManager>().L4 = true; };
    scenes["AmbulanceWashing"] = [](Engine& en) { en.create("Washing"); };
    ASSERT_TRUE(e.loadSceneNow("Hospital"));
    e.frame(0.016f);
    // The flags are changed after the scene has started, so the later reads prove that the latest
    // values are kept and not those the scene was built with.
    GameManager::instance->L4 = false;
    GameManager::instance->L2 = true;
    ASSERT_TRUE(e.loadSceneNow("AmbulanceWashing"));
    // The object is gone with its scene, so get() gives null, yet the arrow still reaches the kept
    // flags. A null from get() therefore does not mean that they cannot be read.
    EXPECT_EQ(GameManager::instance.get(), nullptr);
    EXPECT_TRUE(GameManager::instance->L2) << "the flags stay readable in the following scene";
    EXPECT_EQ(readStatic("L2"), StaticValue(true));
    EXPECT_EQ(readStatic("L4"), StaticValue(false));
    Selection_firefighter2::level_Num = 3;
    MySelection2::SceneName = "slip";
    EXPECT_EQ(readStatic("level_Num"), StaticValue(3));
    EXPECT_EQ(readStatic("SceneName"), StaticValue(std::string("slip")));
    // Nothing in this test sets ActionComplete, so the name must give its starting value.
    EXPECT_EQ(readStatic("ActionComplete"), StaticValue(std::string("default")));
}

}  // namespace
}  // namespace lrc
