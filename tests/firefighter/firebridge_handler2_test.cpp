// Truck driving: the hold-to-drive buttons spin the wheels, change their look
// and scroll the background between its two bounds; a disabled handler keeps
// the look and wheels working but scrolls nothing.
#include "firefighter/FireTrigger2.hpp"
#include "firefighter/Firebridge_Handler2.hpp"
#include "mission_fixture.hpp"
#include "shell/Rotator1.hpp"
#include "shell/Rotator_firebridge2.hpp"

namespace lrc {
namespace {

struct DriveTest : MissionTest {
    CityView2* view = nullptr;
    Firebridge_Handler2* drive = nullptr;
    GameObject *forward = nullptr, *backward = nullptr, *background = nullptr;

    DriveTest() {
        view = &city();
        // The celebration is switched on by hand, as it would be after the assembly, so that the
        // driving start has something to hide.
        view->Win_Particle->setActive(true);
        GameObject& panel = *view->GamePanel;
        panel.setParent(canvas, false);  // the buttons are UI, in canvas pixels
        // The panel is inactive before the handler is added, so the handler cannot start until
        // showPanel. Tests can therefore change the scene first.
        panel.setActive(false);
        drive = &panel.add<Firebridge_Handler2>();
        drive->movementSpeed = 5;
        drive->firebridge = &hidden("firebridge", &panel);
        // The body takes child 0, which puts the wheels at children 1 to 3, the indexes that
        // spinning reads.
        e.create("body", drive->firebridge.get());
        for (int i = 1; i <= 3; ++i) {
            GameObject& wheel = e.create("wheel" + std::to_string(i), drive->firebridge.get());
            // Each wheel carries two rotators: Rotator_firebridge2 for forward and Rotator1 for
            // backward. Both are off at first, and each button switches only its own set.
            wheel.add<Rotator_firebridge2>().setEnabled(false);
            wheel.add<Rotator1>().setEnabled(false);
        }
        // A root, so its world x is exactly what the test sets.
        background = &e.create("backgound");
        drive->backgound = background;
        drive->waterPipe = &e.create("waterPipe", &panel);
        // Right is the backward button, left the forward one.
        backward = &holdButton("Accelerator_Right", {700, -400}, *drive, "onPressDown1", "onPressUp1");
        forward = &holdButton("Accelerator_Left", {-700, -400}, *drive, "onPressDown", "onPressUp");
        for (GameObject* b : {forward, backward}) {
            b->setParent(&panel);
            hidden("pressed", b);
            b->setActive(false);
        }
        drive->Accelerator_Right = backward;
        drive->Accelerator_Left = forward;
    }
    // The step after activation runs the handler's start. The truck and buttons appear half a
    // second later, so tests that press through the pointer wait 0.6 s more, while those that call
    // the handler's methods directly need not.
    void showPanel() {
        view->GamePanel->setActive(true);
        step();
    }
    // The height of 1 is there to be checked: scrolling must leave it unchanged.
    void setX(float x) { background->setPosition({x, 1, 0}); }
    float x() const { return background->position().x; }
    template <class R> bool spinning() const {
        for (int i = 1; i <= 3; ++i)
            if (!drive->firebridge->child(i)->need<R>().enabled()) return false;
        return true;
    }
    // The pressed look has two halves, the button's own image off and its child on, and both must
    // hold.
    static bool pressedLook(const GameObject& b) { return !b.need<Image>().enabled() && b.child(0)->activeSelf(); }
    /// Holds the buttons' pointers as the player would; single touch, so one at a time through the pointer.
    void down(GameObject& b) { pointer().pointerDown(screenOf(b)); }
    void up() { pointer().pointerUp(pointer().position()); }
};

TEST_F(DriveTest, StartingHidesTheCelebrationAndShowsTheTruckAndButtonsHalfASecondLater) {
    showPanel();
    EXPECT_FALSE(view->Win_Particle->activeSelf());
    run(0.4f);
    EXPECT_FALSE(drive->firebridge->activeSelf());
    run(0.2f);
    EXPECT_TRUE(drive->firebridge->activeSelf());
    EXPECT_TRUE(forward->activeSelf());
    EXPECT_TRUE(backward->activeSelf());
}

TEST_F(DriveTest, HoldingForwardSpinsTheWheelsScrollsTowardsNegativeXAndHidesThePipe) {
    showPanel();
    run(0.6f);
    setX(10);
    down(*forward);
    EXPECT_TRUE(drive->movingforward);
    EXPECT_TRUE(spinning<Rotator_firebridge2>());
    EXPECT_FALSE(spinning<Rotator1>());
    EXPECT_TRUE(pressedLook(*forward));
    EXPECT_FALSE(drive->waterPipe->activeSelf());
    run(1);
    // Starting at 10 and moving at -5 per second, the background reaches 5 after one second.
    // Holding backward for a second later brings it back to 10.
    EXPECT_NEAR(x(), 5, 1e-3) << "speed 5 for one second";
    EXPECT_FLOAT_EQ(background->position().y, 1) << "only x moves";
    up();
    EXPECT_FALSE(drive->movingforward);
    EXPECT_FALSE(spinning<Rotator_firebridge2>());
    EXPECT_FALSE(pressedLook(*forward));
    // A false pressedLook needs only one of its two halves undone, so the child is checked on its
    // own as well.
    EXPECT_FALSE(forward->child(0)->activeSelf());
    // Another second with nothing held shows that the release really ended the scrolling.
    run(1);
    EXPECT_NEAR(x(), 5, 1e-3);

    down(*backward);
    EXPECT_TRUE(spinning<Rotator1>());
    EXPECT_TRUE(pressedLook(*backward));
    run(1);
    EXPECT_NEAR(x(), 10, 1e-3);
    up();
    EXPECT_FALSE(spinning<Rotator1>());
    EXPECT_FALSE(pressedLook(*backward));
}

TEST_F(DriveTest, EachBoundIsTestedBeforeTheStepSoTheBackgroundStopsOneStepBeyondIt) {
    struct Case {
        // The position is compared with the bound before a step is taken, and equality still
        // allows it. From -17.45 one step leads to -17.55, which is below -17.5, so the next is
        // refused. The upper bound of 70 works the same way for backward.
        float start;
        bool forwardHeld;
        float end;
    };
    // One step at speed 5 and 0.02 s is 0.1.
    const Case cases[] = {
        {-17.45f, true, -17.55f},  // one step past the forward bound, then stuck
        {-17.5f, true, -17.6f},    // exactly at the bound still steps
        {-17.51f, true, -17.51f},  // below it nothing scrolls
        {69.95f, false, 70.05f},
        {70.0f, false, 70.1f},
        {70.01f, false, 70.01f},
    };
    showPanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setX(c.start);
        if (c.forwardHeld) drive->onPressDown();
        else drive->onPressDown1();
        // One second would be 50 steps, or 5 units, without a bound, so stopping after at most one
        // step is clearly visible.
        run(1);
        EXPECT_NEAR(x(), c.end, 1e-4);
        // Both releases are called whichever button was held, so no held state leaks into the next
        // case.
        drive->onPressUp();
        drive->onPressUp1();
    }
}

TEST_F(DriveTest, BelowTheForwardBoundTheWheelsStillSpinAndBackwardStillWorks) {
    showPanel();
    // This is below the forward bound of -17.5 but far from the backward bound of 70. Each
    // direction tests only its own bound, so backward can leave: half a second at speed 5 gives
    // -15.5.
    setX(-18);
    drive->onPressDown();
    run(0.5f);
    EXPECT_TRUE(spinning<Rotator_firebridge2>());
    EXPECT_TRUE(pressedLook(*forward));
    EXPECT_FLOAT_EQ(x(), -18);
    drive->onPressUp();
    drive->onPressDown1();
    run(0.5f);
    EXPECT_NEAR(x(), -15.5f, 1e-3);
}

TEST_F(DriveTest, HoldingBothButtonsSpinsBothSetsAndTheStepsCancel) {
    showPanel();
    setX(3);
    drive->onPressDown();
    drive->onPressDown1();
    // Each held button adds its own step, -5 and +5 per second here, so neither takes priority and
    // the background stays at 3.
    run(1);
    EXPECT_TRUE(spinning<Rotator_firebridge2>());
    EXPECT_TRUE(spinning<Rotator1>());
    EXPECT_NEAR(x(), 3, 1e-4);
}

TEST_F(DriveTest, ADisabledHandlerStopsScrollingButReleasingStillRestoresTheButton) {
    showPanel();
    run(0.6f);
    setX(0);
    down(*forward);
    run(0.2f);
    drive->setEnabled(false);  // a fire detector stops the truck while the button is held
    const float stopped = x();
    run(1);
    EXPECT_EQ(x(), stopped);
    // The release reaches the handler although it is disabled. If it did not, the wheels would go
    // on spinning and the button would stay in its pressed look.
    up();
    EXPECT_FALSE(spinning<Rotator_firebridge2>());
    EXPECT_FALSE(pressedLook(*forward));
    drive->setEnabled(true);
    down(*forward);
    run(0.2f);
    EXPECT_LT(x(), stopped) << "enabled again, it drives on";
}

TEST_F(DriveTest, HeldForwardTheStreetScrollsUntilAFireDetectorMeetsTheTruckSensor) {
    // The detector lies along the street, 3 units ahead; the sensor sits on the truck.
    GameObject& detector = e.create("fireDetect", background);
    // Both boxes are 1 wide, so they touch when their centres are 1 apart. The detector starts at
    // 3 and the sensor stays at 0, so contact comes when the background has moved to -2.
    detector.localPosition = {3, 0, 0};
    detector.add<BoxCollider>().size = {1, 1};
    GameObject& truckSensor = e.create("sensor");
    auto& box = truckSensor.add<BoxCollider>();
    box.size = {1, 1};
    box.isTrigger = true;
    truckSensor.add<Rigidbody2D>();
    FireTrigger2& sensor = truckSensor.add<FireTrigger2>();
    sensor.firebridge = drive;
    sensor.machine = &ui("machine", {0, 400});
    sensor.machine->add<Button>().setEnabled(false);
    hidden("hint", sensor.machine.get());
    setX(0);
    showPanel();
    run(0.6f);

    down(*forward);
    // Unstopped, two seconds would carry the background to -10. The tolerance of 0.11 allows for
    // one step of 0.1 around the contact point.
    run(2);
    EXPECT_FALSE(drive->enabled());
    EXPECT_NEAR(x(), -2, 0.11f) << "stopped where the boxes first touch, at speed 5";
    EXPECT_TRUE(sensor.machine->need<Button>().enabled());
    // Meeting the detector only disables the handler, which ends the scrolling. The wheels belong
    // to the button and stop with its release.
    EXPECT_TRUE(spinning<Rotator_firebridge2>()) << "the button is still held";
    up();
    EXPECT_FALSE(spinning<Rotator_firebridge2>());
    EXPECT_FALSE(pressedLook(*forward));
}

TEST_F(DriveTest, PausingStopsTheDrive) {
    showPanel();
    setX(0);
    drive->onPressDown();
    e.timeScale = 0;
    // The button is held for a full second of paused time, and the exact comparison below allows
    // not even one step.
    run(1);
    EXPECT_EQ(x(), 0);
}

}  // namespace
}  // namespace lrc
