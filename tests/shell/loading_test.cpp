// The two loading screens: click timing, the time-paced bar and the final load.
#include "common/ui.hpp"
#include "shell/Loading2.hpp"
#include "shell/Loading_firefighter2.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace lrc {
namespace {

// Measures when the two loading components click, show their picture and ask for the next scene,
// using frames of one millisecond. Each starting scene is a hand-built canvas with a hidden
// picture, a bar and a bare Loader object, and loader() adds the component under test to it and
// connects it. A test notes the time, calls LoadGame and lets timeToLoad step frames until the
// request appears in the event log. The screen and bar pointers are set anew by buildScreen, so
// they are only good for the scene built last.
struct ShellLoadingTest : ShellTest {
    static constexpr float kDt = 0.001f;
    GameObject* screen = nullptr;
    Image* bar = nullptr;
    float lastFill = 0;        ///< the bar's fill in the frame the load was asked for
    bool pictureShown = false; ///< the loading picture was up at some frame before the load

    void SetUp() override {
        e.sceneList = {"SelectionScene", "MySelection", "Selection", "CityScene", "AccidentView"};
        // All three starting scenes are built alike, so a difference in behaviour comes from the
        // active scene's name and the component.
        for (const char* name : {"SelectionScene", "MySelection", "Selection"})
            scenes[name] = [this](Engine&) { buildScreen(); };
        scenes["CityScene"] = scenes["AccidentView"] = [](Engine& en) { en.create("Mission"); };
    }
    void buildScreen() {
        addSoundService();
        GameObject& canvas = e.create("Canvas");
        screen = &e.create("LoadingScreen", &canvas);
        screen->setActive(false);
        bar = &e.create("Progressbar", screen).add<Image>();
        bar->fillAmount = 0;
        // Loader sits beside the picture, not under it, so it stays active while the picture is
        // hidden.
        e.create("Loader", &canvas);
    }
    template <class L> L& loader(const std::string& scene, float wait) {
        // The scene must load first, because that is what creates Loader, the picture and the bar
        // used below.
        EXPECT_TRUE(e.loadSceneNow(scene));
        auto& l = e.find("Loader")->add<L>();
        l.LoadingScreen = Obj(screen);
        l.Progressbar = CRef<Image>(bar);
        l.wait = wait;
        e.frame(kDt);
        // Removes the entries of this starting load, so the test sees only what its own press
        // causes.
        eventLog().clear();
        return l;
    }
    /// Seconds from now until the load of `target` was requested (-1 if not within `limit`).
    double timeToLoad(const std::string& target, float limit, double pressedAt) {
        // The handles are tested before each use, since the picture and bar belong to a scene that
        // may be gone once a load goes through.
        CRef<Image> watched(bar);
        Obj picture(screen);
        pictureShown = false;
        for (float t = 0; t < limit; t += kDt) {
            // Read before the frame runs, so after the load request lastFill still holds the fill
            // from just before it.
            if (watched) lastFill = watched->fillAmount;
            if (picture && picture->activeSelf()) pictureShown = true;
            e.frame(kDt);
            // The result counts from pressedAt, not from this call. Tests that only need to know
            // whether a load came pass 0 and look at the sign or size.
            if (double at = loggedAt("load", target); at >= 0) return at - pressedAt;
        }
        return -1;
    }
};

TEST_F(ShellLoadingTest, FirefighterFromItsSelectionClicksAtOnceShowsTheBarAndLoadsAfterIt) {
    auto& l = loader<Loading_firefighter2>("SelectionScene", 0);
    double pressed = e.unscaledTime();
    l.LoadGame("CityScene");
    EXPECT_EQ(logged("sound"), std::vector<std::string>{"PlayMenuIconSound"}) << "the click comes with the press";
    e.frame(kDt);
    e.frame(kDt);
    EXPECT_TRUE(screen->activeSelf()) << "with no wait the picture shows almost at once";
    // From an empty bar the load comes after 2.05 s. A bar that is already full needs only 1.05 s,
    // so filling takes about one second of this.
    EXPECT_NEAR(timeToLoad("CityScene", 3, pressed), 2.05, 0.03);
    EXPECT_TRUE(logged("debug").empty()) << "the firefighter side writes no log line";
    EXPECT_EQ(lastFill, 1);
}

TEST_F(ShellLoadingTest, AmbulanceFromItsSelectionClicksAfterTheWaitLogsOnceAndWaitsTwice) {
    auto& l = loader<Loading2>("MySelection", 0.5f);
    double pressed = e.unscaledTime();
    l.LoadGame("AccidentView");
    // Stops at 0.45 s, just before the 0.5 s wait ends; the next loop passes it at 0.55 s, where
    // click and picture must both have come.
    for (float t = 0; t < 0.45f; t += kDt) e.frame(kDt);
    EXPECT_TRUE(logged("sound").empty());
    EXPECT_FALSE(screen->activeSelf());
    for (float t = 0; t < 0.1f; t += kDt) e.frame(kDt);
    EXPECT_EQ(logged("sound"), std::vector<std::string>{"PlayMenuIconSound"});
    EXPECT_TRUE(screen->activeSelf());
    // The wait is served twice, so 2 * 0.5 + 2.05 gives 3.05 s from the press.
    EXPECT_NEAR(timeToLoad("AccidentView", 4, pressed), 2 * 0.5 + 2.05, 0.03);
    EXPECT_EQ(logged("debug"), std::vector<std::string>{"LoadingScreen Active"});
}

TEST_F(ShellLoadingTest, FromAnyOtherSceneOnlyTheWaitsPassAndNoPictureShows) {
    struct Case { bool ambulance; double expected; };
    // With a wait of 0.4 s, Loading2 loads after 0.8 s because it waits twice, and the firefighter
    // loader after 0.4 s. Neither adds the time of the bar.
    for (Case c : {Case{true, 2 * 0.4}, Case{false, 0.4}}) {
        double pressed = 0;
        if (c.ambulance) {
            auto& l = loader<Loading2>("Selection", 0.4f);
            pressed = e.unscaledTime();
            l.LoadGame("MySelection");
        } else {
            auto& l = loader<Loading_firefighter2>("Selection", 0.4f);
            pressed = e.unscaledTime();
            l.LoadGame("MySelection");
        }
        EXPECT_NEAR(timeToLoad("MySelection", 2, pressed), c.expected, 0.02) << (c.ambulance ? "Loading2" : "firefighter");
        EXPECT_FALSE(pictureShown);
        EXPECT_TRUE(logged("debug").empty());
    }
}

TEST_F(ShellLoadingTest, AFailedLoadKeepsTheScreenAndASecondPressFindsTheBarFull) {
    auto& l = loader<Loading_firefighter2>("SelectionScene", 0);
    l.LoadGame("NoSuchScene");
    EXPECT_GT(timeToLoad("NoSuchScene", 3, 0), 2.0);
    // A few more frames let the failed request play out before the active scene is checked.
    for (int i = 0; i < 10; ++i) e.frame(kDt);
    EXPECT_EQ(e.activeScene(), "SelectionScene") << "an unknown scene is logged and the screen stays";
    eventLog().clear();
    double pressed = e.unscaledTime();
    l.LoadGame("CityScene");
    EXPECT_NEAR(timeToLoad("CityScene", 3, pressed), 0.05 + 1, 0.02) << "the bar is never reset";
}

TEST_F(ShellLoadingTest, PausedGameTimeHoldsTheLoad) {
    auto& l = loader<Loading_firefighter2>("SelectionScene", 0);
    l.LoadGame("CityScene");
    e.timeScale = 0;
    // Three seconds of frames at time scale 0 bring no request, so the result is -1. Restoring the
    // scale must let the same press finish without a new one.
    EXPECT_LT(timeToLoad("CityScene", 3, 0), 0);
    e.timeScale = 1;
    EXPECT_GT(timeToLoad("CityScene", 3, 0), 0);
}

}  // namespace
}  // namespace lrc
