// Drag tool, rescue: the injured driver is carried onto the stretcher; the
// ambulance then leaves and the scene's mission controller starts.
#include "applicator_fixture.hpp"

#include "common/animator.hpp"
#include "shell/Rotator_firebridge2.hpp"

namespace lrc {
namespace {

// Follows the injured driver from the drag to the start of the mission. Touching the stretcher
// sets patient and swaps the pictures at once; the rest runs on a timer, so the second test moves
// time forward and checks on both sides of each event. Helpers read the tool's obj entries by
// index.
struct RescueTest : ToolTest {
    Tool* driver = nullptr;
    GameObject* stretcher = nullptr;
    GameObject* ambulance = nullptr;
    CityView2* mission = nullptr;

    RescueTest() {
        driver = &tool("driver", {-600, -300});
        // Must be child 0, which is shown in place of the driver's own image during the drag; the
        // stretcher's child 0 is the lying figure.
        hidden("carried", &driver->gameObject());
        stretcher = &target("stretcher", {400, 0});
        hidden("lying", stretcher);
        ambulance = &e.create("ambulance", canvas);
        ambulance->add<Animator>().setEnabled(false);
        // Five rotators, of which only children 3 and 4 are to start turning.
        for (int i = 0; i < 5; ++i) e.create("part", ambulance).add<Rotator_firebridge2>().setEnabled(false);
        GameObject& flow = e.create("CityCanvas");
        mission = &flow.add<CityView2>();
        mission->setEnabled(false);
        // The order matters: 0 hint, 1 carriers, 2 crowd, 3 ambulance, 4 accident, 5 and 6 hidden
        // until the mission, 7 its controller, 8 intro.
        driver->obj = {&e.create("driverHint", canvas), &e.create("carriers", canvas), &e.create("crowd", canvas),
                       ambulance, &e.create("accident", canvas), &hidden("assembling"), &hidden("ui"), &flow,
                       &e.create("intro", canvas)};
    }
    GameObject& entry(std::size_t i) { return *driver->obj[i]; }
    bool imageOn() { return driver->gameObject().need<Image>().enabled(); }
    bool carried() { return driver->gameObject().child(0)->activeSelf(); }
};

TEST_F(RescueTest, TheDriverIsShownCarriedWhileDraggedAndLyingAgainWhenDropped) {
    press(driver->gameObject());
    moveTo({0, -3});
    EXPECT_FALSE(imageOn());
    EXPECT_TRUE(carried());
    release();
    EXPECT_TRUE(imageOn());
    EXPECT_FALSE(carried());
    EXPECT_EQ(driver->gameObject().anchoredPosition(), (Vec2{-600, -300}));
    EXPECT_FALSE(driver->patient);
}

TEST_F(RescueTest, OnTheStretcherTheAmbulanceLeavesAndTheMissionStarts) {
    press(driver->gameObject());
    moveTo({0, -3});
    moveOnto(*stretcher);
    // Checked before the lift, so contact alone completes the rescue.
    EXPECT_TRUE(driver->patient);
    EXPECT_FALSE(imageOn());
    EXPECT_FALSE(carried());
    EXPECT_TRUE(stretcher->child(0)->activeSelf());
    EXPECT_FALSE(stretcher->need<BoxCollider>().enabled());
    EXPECT_FALSE(entry(0).activeSelf());
    release();
    EXPECT_FALSE(imageOn()) << "once rescued, the drop no longer brings the driver back";
    EXPECT_FALSE(carried());

    // The carriers arrive and the crowd goes at about 2 s: not yet at 1.9, done at 2.1.
    runFor(1.9f);
    EXPECT_TRUE(entry(2).activeSelf());
    runFor(0.2f);
    EXPECT_NEAR(entry(1).localPosition.x, -155, 1e-3f) << "the carriers walked to the ambulance";
    EXPECT_NEAR(entry(1).localPosition.y, -53, 1e-3f);
    EXPECT_FALSE(entry(2).activeSelf());
    EXPECT_FALSE(ambulance->need<Animator>().enabled());
    // The ambulance follows later, somewhere between 2.1 and 3.1 s.
    runFor(1.0f);
    EXPECT_TRUE(ambulance->need<Animator>().enabled());
    EXPECT_TRUE(ambulance->child(3)->need<Rotator_firebridge2>().enabled());
    EXPECT_TRUE(ambulance->child(4)->need<Rotator_firebridge2>().enabled());
    EXPECT_FALSE(ambulance->child(2)->need<Rotator_firebridge2>().enabled());
    // At 4.4 s the accident is still shown; by 4.6 s the scene has changed over.
    runFor(1.3f);
    EXPECT_FALSE(mission->enabled());
    EXPECT_TRUE(entry(4).activeSelf());
    runFor(0.2f);
    EXPECT_FALSE(entry(4).activeSelf());
    EXPECT_FALSE(entry(8).activeSelf());
    EXPECT_TRUE(entry(5).activeSelf());
    EXPECT_TRUE(entry(6).activeSelf());
    EXPECT_TRUE(mission->enabled());
    // The controller was only just enabled and needs a frame to become the instance.
    step();
    EXPECT_EQ(CityView2::instance.get(), mission) << "the road-accident mission begins";
}

}  // namespace
}  // namespace lrc
