// The shell's scene files build without problems and start up as they should.
#include "common/assets.hpp"
#include "common/input.hpp"
#include "common/scene_loader.hpp"
#include "shell/MySelection2.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace lrc {

// Loads the shell's content files through the scene loader, lets them run briefly and requires
// that nothing was logged as an error. The component types are registered before any scene is
// loaded, and buttons are pressed at their place on the screen, so layout and wiring are tested
// along with the code.
void registerShell(Registry& r);

namespace {

struct ShellSceneFileTest : ShellTest {
    void SetUp() override {
        registerEngineComponents();
        registerShell(registry());
        installSceneLoader(e, LRC_CONTENT_DIR);
        setAssetRoots({LRC_CONTENT_DIR, LRC_GEN_DIR});  // the sound service reads its prompt table
        // Starts each test with an empty log, because errors() returns whatever has been logged
        // since the last clear.
        eventLog().clear();
    }
    std::vector<std::string> errors() const { return logged("error"); }
    /// Clicks the centre of an object through the real input path.
    void click(const std::string& path) {
        // A hidden object is not found here, so the click fails with its path instead of pressing
        // something that cannot be seen.
        GameObject* o = e.findPath(path);
        ASSERT_NE(o, nullptr) << path;
        Vec2 s = e.camera.worldToScreen(o->position().xy());
        pointer().pointerDown(s);
        pointer().pointerUp(s);
        e.frame(1.0f / 60);
    }
};

TEST_F(ShellSceneFileTest, EveryShellSceneLoadsCleanlyAndStartsWithoutErrors) {
    for (const char* scene : {"Splash", "MainView", "GameModes", "SelectionScene", "Selection", "MySelection"}) {
        // Cleared for each scene, so an error is reported against the scene that caused it.
        eventLog().clear();
        ASSERT_TRUE(e.loadSceneNow(scene)) << scene;
        runFor(0.5f);
        EXPECT_EQ(errors(), std::vector<std::string>{}) << scene;
    }
}

TEST_F(ShellSceneFileTest, MenuAcceptsThePrivacyNoticeAndLeadsToTheModes) {
    ASSERT_TRUE(e.loadSceneNow("MainView"));
    e.frame(1.0f / 60);
    EXPECT_NE(e.findPath("Canvas/PrivacyPanel"), nullptr);
    // A null result means that fire is hidden while the notice is up.
    EXPECT_EQ(e.findPath("Canvas/fire"), nullptr);
    runFor(1.0f);  // the notice pops in
    click("Canvas/PrivacyPanel/NoticeBoard/AcceptButton");
    EXPECT_EQ(e.prefs().getInt("PrivacyAccepted"), 1);
    click("Canvas/fire/Menu1/PlayButton");
    runFor(0.2f);
    EXPECT_EQ(e.activeScene(), "GameModes");
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(ShellSceneFileTest, PausePrefabFreezesTheMissionAndItsButtonsLeaveAtNormalSpeed) {
    ASSERT_TRUE(e.loadSceneNow("GameModes"));
    GameObject* pause = instantiatePrefab(e, "pause");
    ASSERT_NE(pause, nullptr);
    e.frame(1.0f / 60);
    click("Pause/PauseButton");
    EXPECT_EQ(e.timeScale, 0);
    click("Pause/PausePanel/ResumeButton");
    EXPECT_EQ(e.timeScale, 1);
    EXPECT_EQ(e.findPath("Pause/PausePanel"), nullptr);
    // Pauses once more so that Home is pressed with time stopped; otherwise the scale would
    // already be 1 from the resume.
    click("Pause/PauseButton");
    click("Pause/PausePanel/HomeButton");
    EXPECT_EQ(e.timeScale, 1);
    EXPECT_EQ(logged("load"), std::vector<std::string>{"GameModes"});
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace lrc
