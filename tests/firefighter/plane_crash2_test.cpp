// Plane crash: the helicopter stands still for 4 seconds, then its animation
// flies it; the background stays.
#include "firefighter/Plane_Crash2.hpp"
#include "mission_fixture.hpp"

namespace lrc {
namespace {

struct CrashTest : MissionTest {
    Plane_Crash2* crash = nullptr;
    GameObject* heli = nullptr;

    // The scene is built inactive so that Plane_Crash2 starts only once its fields are set. The
    // step at the end starts it, which makes that first frame part of the 4 seconds.
    CrashTest() {
        GameObject& scene = e.create("Crash", canvas);
        scene.setActive(false);
        crash = &scene.add<Plane_Crash2>();
        crash->background = &ui("background", {0, 0}, &scene, false);
        heli = &ui("helicopter", {-600, 300}, &scene, false);
        auto& fly = heli->add<Animator>();
        fly.inlineClips = R"([{"name": "fly", "loop": true, "length": 2,
            "tracks": [{"property": "localPosition.x", "keys": [[0, -600], [2, 600]]}]}])";
        fly.setEnabled(false);
        crash->helicopter = heli;
        scene.setActive(true);
        step();
    }
};

TEST_F(CrashTest, TheHelicopterStandsStillForFourSecondsThenFlies) {
    run(3.9f);
    EXPECT_FALSE(heli->need<Animator>().enabled());
    EXPECT_FLOAT_EQ(heli->localPosition.x, -600);
    run(0.2f);
    EXPECT_TRUE(heli->need<Animator>().enabled());
    run(0.5f);
    EXPECT_GT(heli->localPosition.x, -600) << "the animation moves it";
    EXPECT_TRUE(crash->background->activeSelf()) << "the crash site stays behind the intro";
}

TEST_F(CrashTest, PausingHoldsTheHelicopter) {
    // No game time passes at scale 0, however long runFor goes on. The wait is held, not dropped:
    // the animation is still off after the pause, and 4.1 s of running game time is then enough to
    // switch it on.
    e.timeScale = 0;
    runFor(10);
    EXPECT_FALSE(heli->need<Animator>().enabled());
    e.timeScale = 1;
    run(4.1f);
    EXPECT_TRUE(heli->need<Animator>().enabled());
}

}  // namespace
}  // namespace lrc
