// Splash, main menu, mode buttons and pause.
#include "common/animator.hpp"
#include "common/input.hpp"
#include "common/platform.hpp"
#include "shell/MainView2.hpp"
#include "shell/MySplashScene.hpp"
#include "shell/PauseGame.hpp"
#include "shell/loadScene2.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace lrc {
namespace {

// Runs the splash, the main menu and the pause controls on objects built in code and reads the
// outcome from active flags, preferences, platform settings and the event log. Menu buttons are
// pressed by name through one handler, OnFunctbtn, while the pause parts are called by method. The
// menu takes in its preferences when it starts, so tests write them before build(), which also
// runs the first frame. Preferences outlive a menu object, and several tests destroy one and build
// another to see what carries over.
TEST_F(ShellTest, SplashWaitsThenLoadsTheNamedSceneOrSceneNumberOne) {
    e.sceneList = {"Splash", "MainView", "Other"};
    for (const char* next : {"Other", ""}) {
        eventLog().clear();
        auto& s = e.create("Splash").add<MySplashScene>();
        s.TimeToLoadNext = 2;
        s.NextSceneName = next;
        // 1.9 s and then 2.1 s lie on either side of the 2 s wait, so a load that comes too early
        // or too late is caught.
        runFor(1.9f);
        EXPECT_TRUE(logged("load").empty());
        runFor(0.2f);
        // When next has no characters, the expected scene is entry 1 of sceneList counted from 0,
        // which is MainView and not the first entry.
        std::string expected = *next ? next : "MainView";
        EXPECT_EQ(logged("load"), std::vector<std::string>{expected}) << "NextSceneName '" << next << "'";
        e.destroy(s.owner());
    }
}

struct ShellMenuTest : ShellTest {
    MainView2* menu = nullptr;
    Animator* grid = nullptr;

    // Puts the panels under one root, so destroying the menu's owner takes them along, and sets
    // menu and grid anew. Anything the menu should see at its start has to be written before this
    // call.
    void build() {
        GameObject& root = e.create("Menu");
        menu = &root.add<MainView2>();
        auto child = [&](const char* name) { return Obj(&e.create(name, &root)); };
        menu->QuitDialoguebox = child("QuitDialoguebox");
        menu->QuitDialoguebox->setActive(false);
        menu->Menu1 = child("Menu1");
        menu->Menu2 = child("Menu2");
        menu->OptionGrid = child("OptionGrid");
        menu->PrivacyPanel = child("PrivacyPanel");
        menu->fire = child("fire");
        grid = &menu->OptionGrid->add<Animator>();
        // The idle clip comes first and moves nothing, so a state of grid_In or grid_out can only
        // come from a click. Despite its name grid_In opens the grid, taking y from 0 to 1 in 0.3
        // s, and grid_out closes it again.
        grid->inlineClips = R"([{"name": "idle", "tracks": []},
            {"name": "grid_In", "tracks": [{"property": "localScale.y", "keys": [[0, 0], [0.3, 1]]}]},
            {"name": "grid_out", "tracks": [{"property": "localScale.y", "keys": [[0, 1], [0.3, 0]]}]}])";
        addSoundService();
        // The first frame starts the menu; until then the panels have not been set from the
        // preferences.
        e.frame(0.016f);
    }
    void click(const std::string& button) { press(button, *menu, "OnFunctbtn"); }
};

TEST_F(ShellMenuTest, StartTurnsMultiTouchOffAndRequestsFullScreen1080p) {
    // A width other than 1920 is set first, so the check proves that the menu's start asked for
    // the new one.
    e.platform().resW = 800;
    build();
    EXPECT_FALSE(e.platform().multiTouch);
    EXPECT_EQ(e.platform().resW, 1920);
    EXPECT_EQ(e.platform().resH, 1080);
    EXPECT_TRUE(e.platform().fullScreen);
}

TEST_F(ShellMenuTest, PrivacyNoticeAndMenuVariantFollowThePreferences) {
    struct Case { int accepted, levelChange; bool noticeShown, menu2Shown; };
    // In this table -1 means the key is left unset. Only an accepted value of exactly 1 hides the
    // notice, so 2 still shows it. A LevelChange of 1 or -3 picks Menu2, while 0 or no key picks
    // Menu1.
    const Case cases[] = {{-1, -1, true, false}, {1, 0, false, false}, {2, 1, true, true}, {1, -3, false, true}};
    for (auto& c : cases) {
        // Stored values survive from one row to the next, so both keys are deleted before the row
        // writes its own.
        e.prefs().deleteKey("PrivacyAccepted");
        e.prefs().deleteKey("LevelChange");
        if (c.accepted >= 0) e.prefs().setInt("PrivacyAccepted", c.accepted);
        if (c.levelChange != -1) e.prefs().setInt("LevelChange", c.levelChange);
        build();
        SCOPED_TRACE("PrivacyAccepted " + std::to_string(c.accepted) + ", LevelChange " + std::to_string(c.levelChange));
        EXPECT_EQ(menu->PrivacyPanel->activeSelf(), c.noticeShown);
        EXPECT_EQ(menu->fire->activeSelf(), !c.noticeShown);
        EXPECT_EQ(menu->Menu2->activeSelf(), c.menu2Shown);
        EXPECT_EQ(menu->Menu1->activeSelf(), !c.menu2Shown);
        e.destroy(menu->owner());
        e.destroy(e.find("SoundManager"));
        // One frame passes after the old menu and sound service are destroyed, so the next build
        // does not meet them.
        e.frame(0.016f);
    }
}

TEST_F(ShellMenuTest, AcceptingTheNoticeIsRememberedForLaterStarts) {
    build();
    click("AcceptButton");
    EXPECT_FALSE(menu->PrivacyPanel->activeSelf());
    EXPECT_TRUE(menu->fire->activeSelf());
    EXPECT_EQ(e.prefs().getInt("PrivacyAccepted"), 1);
    EXPECT_EQ(logged("sound"), std::vector<std::string>{"PlayMenuIconSound"});
    e.destroy(menu->owner());
    e.frame(0.016f);
    // Builds a second menu with nothing but the stored preference to tell it that the notice was
    // accepted.
    build();
    EXPECT_FALSE(menu->PrivacyPanel->activeSelf());
}

TEST_F(ShellMenuTest, ButtonsOpenAddressesQuitAndClickAsTheirRowSays) {
    // These addresses are set before the menu is built. The rating address is storeUrl with appId
    // added directly at its end.
    e.platform().config.privacyUrl = "file:///content/privacy.html";
    e.platform().config.storeUrl = "https://store.example/details?id=";
    e.platform().config.appId = "org.example.game";
    build();
    struct Row { const char* button; bool sound; std::vector<std::string> urls; bool quits; };
    const Row rows[] = {
        {"PrivacyButton", true, {"file:///content/privacy.html"}, false},
        {"VisitButton", true, {"file:///content/privacy.html"}, false},
        {"rateButton", true, {"https://store.example/details?id=org.example.game"}, false},
        {"MoreGamesButton", false, {""}, false},
        {"yesButton", true, {}, true},
        {"Unknown", false, {}, false},
    };
    for (auto& r : rows) {
        // The log and the quit flag keep their state between presses, so both are reset to tie
        // each result to its own button.
        eventLog().clear();
        e.platform().quitRequested = false;
        click(r.button);
        EXPECT_EQ(logged("sound").size(), r.sound ? 1u : 0u) << r.button;
        EXPECT_EQ(logged("url"), r.urls) << r.button;
        EXPECT_EQ(e.platform().quitRequested, r.quits) << r.button;
    }
}

TEST_F(ShellMenuTest, QuitDialogOpensByButtonAndBackKeyAndNoLeavesTheMenuAsItWas) {
    build();
    click("QuitButton");
    EXPECT_TRUE(menu->QuitDialoguebox->activeSelf());
    click("noButton");
    EXPECT_FALSE(menu->QuitDialoguebox->activeSelf());
    // Exactly one of the two must be active, whichever it was, so the dialog has not left both
    // shown or both hidden.
    EXPECT_TRUE(menu->fire->activeSelf() != menu->PrivacyPanel->activeSelf());
    EXPECT_FALSE(e.platform().quitRequested);
    // The key press is picked up by the menu in the next frame, so the dialog is checked only
    // after it.
    keyboard().press("escape");
    e.frame(0.016f);
    EXPECT_TRUE(menu->QuitDialoguebox->activeSelf());
}

TEST_F(ShellMenuTest, OptionGridFoldsOutThenInAndStartsFoldedInOnEveryMenuStart) {
    build();
    click("optionButton");
    EXPECT_EQ(grid->currentState(), "grid_In");
    click("optionButton");
    EXPECT_EQ(grid->currentState(), "grid_out");
    // The third click leaves the grid open. If the open state were carried into the new menu, its
    // first click would play grid_out instead of grid_In.
    click("optionButton");
    e.destroy(menu->owner());
    e.frame(0.016f);
    build();
    click("optionButton");
    EXPECT_EQ(grid->currentState(), "grid_In") << "the grid starts folded in when the menu starts again";
}

// --- pause and mode buttons ---------------------------------------------------------

struct ShellPauseTest : ShellTest {
    // Two components share one panel: PauseGame sits outside it and opens it, while loadScene2
    // sits on the panel and so is active only while it is shown.
    PauseGame* pause = nullptr;
    loadScene2* panelButtons = nullptr;
    Obj panel;
    void SetUp() override {
        e.sceneList = {"Splash", "MainView", "GameModes", "SelectionScene", "Selection"};
        GameObject& root = e.create("Mission");
        panel = Obj(&e.create("PausePanel", &root));
        panel->setActive(false);
        pause = &e.create("PauseButton", &root).add<PauseGame>();
        pause->pausePanel = panel;
        panelButtons = &panel->add<loadScene2>();
        panelButtons->pausePanel = panel;
        e.frame(0.016f);
    }
};

TEST_F(ShellPauseTest, PauseFreezesGameTimeAndResumeRestoresIt) {
    int steps = 0;
    // A delayed call serves as a probe of game time. It must not run during 2 s at scale 0, and
    // must run once within 0.6 s of resuming.
    pause->invoke([&] { ++steps; }, 0.5f);
    pause->ClickPause();
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(e.timeScale, 0);
    runFor(2.0f);
    EXPECT_EQ(steps, 0);
    panelButtons->ResumeClick();
    EXPECT_EQ(e.timeScale, 1);
    EXPECT_FALSE(panel->activeSelf());
    runFor(0.6f);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(logged("sound").empty()) << "pause and resume play no sound";
}

TEST_F(ShellPauseTest, EveryWayOutOfAPausedScreenLoadsAtNormalSpeed) {
    const std::pair<const char*, const char*> ways[] = {
        {"HomeClick", "GameModes"}, {"OptionClickfirefighter", "SelectionScene"}, {"OptionClickAmbulance", "Selection"}};
    for (auto& [action, scene] : ways) {
        eventLog().clear();
        // Pausing again in each round sets the scale back to 0, so the 1 checked below comes from
        // this action and not from the round before. The scale belongs to the engine, so a scene
        // entered without restoring it would start frozen.
        pause->ClickPause();
        act(*panelButtons, action);
        EXPECT_EQ(e.timeScale, 1) << action;
        EXPECT_EQ(logged("load"), std::vector<std::string>{scene}) << action;
    }
}

}  // namespace
}  // namespace lrc
