// Random play of every real scene through the real loader and pointer path:
// nothing a child does with a finger or the back key may crash the game.
#include "tests/robustness/robustness_fixture.hpp"

namespace lrc::robust {
namespace {

constexpr unsigned kSeed = 20240611;

struct MonkeyTest : GameTest, ::testing::WithParamInterface<std::string> {};

// Starts in one scene and follows wherever the buttons lead.
TEST_P(MonkeyTest, RandomPlayNeverCrashes) {
    const std::string& scene = GetParam();
    const unsigned seed = seedFor(kSeed + static_cast<unsigned>(std::hash<std::string>{}(scene) % 1000));
    std::printf("monkey seed %u (scene %s; LRC_MONKEY_SEED replays it)\n", seed, scene.c_str());
    Monkey m(e, seed);
    m.leaveRarely = true;
    // Rounds that start over in the scene, so most play happens there; every other round
    // with the skip button that a finished mission unlocks.
    for (int round = 0; round < 10; ++round) {
        e.prefs().setInt("Skip", round % 2);
        e.timeScale = 1;
        ASSERT_TRUE(e.loadSceneNow(scene)) << scene;
        m.play(150);
    }
    // Still a working game afterwards: frames run and the scene list still loads.
    EXPECT_EQ(m.badTransform, "") << "an object's transform became inf or NaN";
    EXPECT_FALSE(e.activeScene().empty());
    e.timeScale = 1;
    runFor(0.5f);
    EXPECT_TRUE(e.loadSceneNow(scene));
    std::printf("  %lld frames, %zu scene changes, ended in %s\n", m.frames(), m.loads(), e.activeScene().c_str());
    printErrorSummary();
}

INSTANTIATE_TEST_SUITE_P(EveryScene, MonkeyTest, ::testing::ValuesIn(scenesWithFiles()),
                         [](const auto& info) { return info.param; });

struct MonkeySession : GameTest {};

// One long session from the splash, as the game starts, with the player never letting up;
// drawn now and then, as the game draws every frame.
TEST_F(MonkeySession, FromTheSplashOnwards) {
    const unsigned seed = seedFor(kSeed);
    std::printf("monkey seed %u (LRC_MONKEY_SEED replays it)\n", seed);
    drawHeadless();
    ASSERT_TRUE(display->ok());
    ASSERT_FALSE(e.sceneList.empty());
    ASSERT_TRUE(e.loadSceneNow(e.sceneList.front()));
    Monkey m(e, seed);
    m.draw = [&] { display->render(e); };
    m.drawEvery = 60;
    m.play(600);
    EXPECT_EQ(m.badTransform, "") << "an object's transform became inf or NaN";
    EXPECT_FALSE(e.activeScene().empty());
    std::printf("  %lld frames, %zu scene changes, ended in %s\n", m.frames(), m.loads(), e.activeScene().c_str());
    printErrorSummary();
}

}  // namespace
}  // namespace lrc::robust
