// Helicopter game panel: the helicopter shows 8 s after the panel, the flight
// buttons place, mirror and tilt it while the background scrolls, the tank
// releases the water, and the crank lowers and raises the rope ladder in a
// cycle of ten presses whose fifth alone lets the ladder take a child aboard.
#include "firefighter/Helicopter_Handler2.hpp"
#include "firefighter/ladderTrigger2.hpp"
#include "mission_fixture.hpp"
#include "shell/MoveTweenHelper.hpp"

namespace lrc {
namespace {

// Works Helicopter_Handler2 mostly through the buttons bound to it and reads the results from the
// objects it changes. The helicopter itself jumps between two fixed places, and flight is the
// background scrolling behind it, which is why the flight tests measure the background's x. The
// ladder's state is a press count with a flag for the way up, and each press sets crank angle,
// ladder length, collider and door from it. The collider is the link to ladderTrigger2, which can
// pick up a child while it is on.
struct HeliTest : MissionTest {
    JungleView2* view = nullptr;
    Helicopter_Handler2* heli = nullptr;
    GameObject *panel = nullptr, *forward = nullptr, *backward = nullptr, *tank = nullptr, *crank = nullptr;
    GameObject *background = nullptr, *waterBar = nullptr, *ladder = nullptr;

    HeliTest() {
        view = &jungle();
        panel = &hidden("GamePanel");
        heli = &panel->add<Helicopter_Handler2>();
        // The distances expected in the flight tests follow from this: one second held is 5 units
        // of background.
        heli->movementSpeed = 5;
        heli->helicopter = &hidden("helicopter", panel);
        heli->helicopter_Controller = &hidden("helicopter_Controller", panel);
        view->helicopter_ControllerUI->setActive(false);
        background = &e.create("backgound");  // a root, so its world x is what the test sets
        heli->backgound = background;
        forward = &holdButton("forward", {-700, -400}, *heli, "onPressforwardDown", "onPressforwardUp");
        backward = &holdButton("backward", {700, -400}, *heli, "onPressbackwardDown", "onPressbackwardUp");
        tank = &button("tank", {0, -400}, *heli, "OnTank");
        // The crank the handler turns is the controller's crank button.
        crank = view->ladder_Controller.get();
        crank->add<Image>();
        crank->setAnchoredPosition({500, 200});
        // Appended, so a binding the button already has stays in place.
        crank->need<Button>().onClick.push_back(binding(*heli, "OnLadderController"));
        crank->setActive(true);
        heli->ladder_Controller = crank;
        ladder = &ui("ladder", {-200, 0}, nullptr, false);
        // No fill and, below, a disabled collider are how a fully raised ladder looks, matching a
        // press count of 0.
        ladder->need<Image>().fillAmount = 0;
        auto& box = ladder->add<BoxCollider>();
        box.isTrigger = true;
        box.setEnabled(false);
        ladder->add<Rigidbody2D>();
        heli->ladder = ladder;
        heli->door = &e.create("door", panel);
        animator(*heli->door, {"doorOpen", "doorClose"});
        waterBar = &bar("Progressbarwater");
        // Disabled at first, so finding it enabled later proves that the tank started the slide.
        waterBar->add<MoveTweenHelper>().setEnabled(false);
    }
    void showPanel() {
        panel->setActive(true);
        step();
    }
    // Presses without releasing, unlike click(). The button stays held across steps until lift()
    // releases it wherever the pointer is.
    void hold(GameObject& b) { pointer().pointerDown(screenOf(b)); }
    void lift() { pointer().pointerUp(pointer().position()); }
    float x() const { return background->position().x; }
    const GameObject& body() const { return *heli->helicopter; }
    bool hintShown() const { return view->ladder_ControllerIndicator->activeSelf(); }
    bool colliderOn() const { return ladder->need<BoxCollider>().enabled(); }
    float ladderFill() const { return ladder->need<Image>().fillAmount; }
    std::string doorState() const { return state(*heli->door); }
};

TEST_F(HeliTest, TheHelicopterAndItsControlsShowEightSecondsAfterThePanel) {
    showPanel();
    run(7.9f);
    EXPECT_FALSE(heli->helicopter->activeSelf());
    EXPECT_FALSE(view->helicopter_ControllerUI->activeSelf());
    run(0.2f);
    EXPECT_TRUE(heli->helicopter->activeSelf());
    EXPECT_TRUE(heli->helicopter_Controller->activeSelf());
    EXPECT_TRUE(view->helicopter_ControllerUI->activeSelf());
}

TEST_F(HeliTest, EachFlightButtonPlacesMirrorsAndTiltsTheHelicopterAndReleasingOnlyLevelsIt) {
    showPanel();
    run(8.1f);
    // Leaves room for both directions: a second forward goes from 10 to about 5 and a second back
    // returns to about 10, far from either bound.
    background->setPosition({10, 0, 0});

    hold(*forward);
    step();
    EXPECT_TRUE(view->movingforward);
    EXPECT_EQ(body().localScale, (Vec3{-1, 1, 1}));
    EXPECT_EQ(body().localPosition, (Vec3{-323, -211, 0}));
    EXPECT_FLOAT_EQ(body().localRotation, -2);
    run(1);
    // At speed 5 the tolerance of 0.11 stands for about 0.02 s, enough for the single step made
    // before the timed second.
    EXPECT_NEAR(x(), 5, 0.11f) << "forward scrolls towards negative x at speed 5";
    lift();
    step();
    EXPECT_FALSE(view->movingforward);
    EXPECT_FLOAT_EQ(body().localRotation, 0);
    EXPECT_EQ(body().localScale, (Vec3{-1, 1, 1})) << "still facing the way it flew";
    EXPECT_EQ(body().localPosition, (Vec3{-323, -211, 0}));
    // Where the scroll ends depends on the number of steps run, so the way back is measured from
    // here and not from a fixed 5.
    const float stopped = x();
    run(0.5f);
    EXPECT_EQ(x(), stopped);

    hold(*backward);
    step();
    EXPECT_TRUE(view->movingbackward);
    EXPECT_EQ(body().localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(body().localPosition, (Vec3{324, -211, 0}));
    EXPECT_FLOAT_EQ(body().localRotation, -2);
    run(1);
    EXPECT_NEAR(x(), stopped + 5, 0.11f);
    lift();
    step();
    EXPECT_FLOAT_EQ(body().localRotation, 0);
    EXPECT_EQ(body().localPosition, (Vec3{324, -211, 0}));
    EXPECT_EQ(sounds("PlayfireOutSound"), 0) << "flying plays no sound";
}

TEST_F(HeliTest, HoldingBothFlightButtonsKeepsTheLastPlacementAndTheBackgroundStill) {
    showPanel();
    hold(*forward);
    step();
    // Called directly because the test's one pointer is already holding the forward button.
    heli->onPressbackwardDown();
    background->setPosition({3, 0, 0});  // one finger on each button
    run(1);
    EXPECT_NEAR(x(), 3, 1e-4);
    // The later press decides the placement, even though the background does not move. It is set
    // on a helicopter that is still hidden, since this test does not wait out the 8 s.
    EXPECT_EQ(body().localPosition, (Vec3{324, -211, 0}));
    EXPECT_EQ(body().localScale, (Vec3{1, 1, 1}));
    heli->onPressbackwardUp();
    // Half a second forward from 3 is 3 - 2.5 = 0.5. Releasing one button must leave the other's
    // hold intact.
    run(0.5f);
    EXPECT_NEAR(x(), 0.5f, 0.11f) << "forward still held";
}

TEST_F(HeliTest, FlightStopsAtTheBoundsAndWhilePaused) {
    showPanel();
    // A held second would normally carry the background on to about -22.55, and from the other end
    // to about 75.05.
    background->setPosition({-17.55f, 0, 0});
    heli->onPressforwardDown();
    run(1);
    EXPECT_FLOAT_EQ(x(), -17.55f);
    // Released before the opposite button is pressed. With both held the background stands still
    // anyway, and the check at the other bound would prove nothing.
    heli->onPressforwardUp();
    background->setPosition({70.05f, 0, 0});
    heli->onPressbackwardDown();
    run(1);
    EXPECT_FLOAT_EQ(x(), 70.05f);
    heli->onPressbackwardUp();
    background->setPosition({0, 0, 0});
    heli->onPressforwardDown();
    e.timeScale = 0;
    run(1);
    EXPECT_EQ(x(), 0);
}

TEST_F(HeliTest, TheTankReleasesTheWaterSlidesTheBarInAndHidesItsHint) {
    showPanel();
    run(8.1f);
    // Shown by hand, because nothing else in this test brings it up and its hiding could not be
    // seen otherwise.
    show(view->indicator);
    click(*tank);
    EXPECT_TRUE(view->water->need<ParticleSystem>().isEmitting());
    EXPECT_TRUE(view->water->child(0)->activeSelf());
    EXPECT_FALSE(view->indicator->activeSelf());
    EXPECT_TRUE(waterBar->need<MoveTweenHelper>().enabled());
    EXPECT_EQ(sounds("PlayfireOutSound"), 1);
}

TEST_F(HeliTest, TheCrankLowersTheLadderInFivePressesAndRaisesItInFive) {
    struct Press {
        float z, fill;
        bool collider, hint, activate;
        const char* door;
    };
    // The crank's angles are absolute; the hint shows on every press while the ladder is down or rising.
    const Press presses[] = {
        {-90, 0.2f, false, true, false, "doorOpen"},   {-137, 0.4f, false, true, false, "doorOpen"},
        {-213, 0.6f, false, true, false, "doorOpen"},  {-280, 0.8f, false, true, false, "doorOpen"},
        {-360, 1.0f, true, false, true, "doorOpen"},   {-280, 0.8f, false, true, true, "doorOpen"},
        {-213, 0.6f, false, true, true, "doorOpen"},   {-137, 0.4f, false, true, true, "doorOpen"},
        {-90, 0.2f, false, true, true, "doorOpen"},    {0, 0.0f, false, false, false, "doorClose"},
    };
    showPanel();
    show(view->ladder_ControllerIndicator);  // the sensor shows it with the crank
    // The second round proves that the tenth press really restores the starting state, since the
    // same table has to fit again from press one.
    for (int cycle = 0; cycle < 2; ++cycle)
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE("cycle " + std::to_string(cycle) + " press " + std::to_string(i + 1));
            click(*crank);
            const Press& p = presses[i];
            EXPECT_EQ(heli->ladderCount, i == 9 ? 0 : i + 1);
            EXPECT_EQ(heli->ladderActivate, p.activate);
            EXPECT_FLOAT_EQ(ladderFill(), p.fill);
            EXPECT_EQ(colliderOn(), p.collider);
            EXPECT_EQ(doorState(), p.door);
            if (i >= 5) {
                EXPECT_EQ(hintShown(), p.hint);
            }
            // Lets the turn finish before the next press, so each angle is read at rest and not on
            // the way to the following one.
            run(1.0f);
            EXPECT_NEAR(crank->localRotation, p.z, 1e-3f) << "the crank reaches its angle in one second";
        }
    EXPECT_TRUE(crank->activeSelf()) << "no child aboard: the crank stays for a new cycle";
}

TEST_F(HeliTest, OnlyTheFullyLoweredLadderTakesAChildAboard) {
    ladder->add<ladderTrigger2>();
    GameObject& girlAboard = hidden("girlOnLadder", ladder);
    animator(girlAboard, {"climb"}).setEnabled(false);
    hidden("boyOnLadder", ladder);
    // The controller's figures now point at the ladder's own children, in the order they were
    // created: girl first, then boy. They stand for the children aboard and are separate from the
    // targets waiting below.
    view->girl = ladder->child(0);
    view->boy = ladder->child(1);
    GameObject& girl = target("girlImage_jungle", {-200, 0});  // right under the ladder all along
    showPanel();
    for (int i = 0; i < 4; ++i) {
        click(*crank);
        // Gives physics time to report a contact. The girl overlaps the ladder from the start, so
        // during the first four presses it is the disabled collider that keeps her there.
        step(3);
        EXPECT_TRUE(girl.activeSelf()) << "going down, press " << i + 1;
    }
    click(*crank);
    step(3);
    EXPECT_FALSE(girl.activeSelf());
    EXPECT_TRUE(girlAboard.activeSelf());
    EXPECT_FALSE(crank->need<Button>().enabled());

    // While the trigger holds the crank after the pick-up, presses change nothing.
    for (int i = 0; i < 3; ++i) click(*crank);
    EXPECT_EQ(heli->ladderCount, 5);
    EXPECT_TRUE(heli->ladderActivate);
    EXPECT_FLOAT_EQ(ladderFill(), 1);
    // The hold after a pick-up must be over by now. The next press then counts as the sixth and
    // turns the collider off at once, before the boy is placed under the ladder.
    run(5.1f);
    EXPECT_TRUE(crank->need<Button>().enabled());
    click(*crank);
    EXPECT_EQ(heli->ladderCount, 6);
    EXPECT_FALSE(colliderOn());

    // On its way up the ladder meets the boy, and leaves him there.
    GameObject& boy = target("boyImage_jungle", {-200, 0});
    step(3);
    EXPECT_TRUE(boy.activeSelf());
}

TEST_F(HeliTest, TheRaiseAfterBothChildrenAreAboardHidesTheCrank) {
    showPanel();
    // No waiting between presses: the count moves with the click and does not depend on the crank
    // finishing its turn.
    for (int i = 0; i < 5; ++i) click(*crank);
    // Shown by hand, since this ladder has no ladderTrigger2 to pick anyone up. Presses six to
    // nine must still leave the crank visible, and the tenth hides it.
    show(view->girl);
    show(view->boy);
    for (int i = 0; i < 4; ++i) {
        click(*crank);
        EXPECT_TRUE(crank->activeSelf());
    }
    click(*crank);
    EXPECT_FALSE(crank->activeSelf());
    EXPECT_EQ(doorState(), "doorClose");
    EXPECT_FALSE(hintShown());
}

TEST_F(HeliTest, ACountFromTheSceneOutsideTheCycleIsTakenAsTheNearestStep) {
    showPanel();
    heli->ladderCount = 12;  // lowering, past fully down
    // The flag for the way up is still off, so the press counts as lowering: 12 ends at 5, fully
    // down, instead of 13 or 0, and the odd value is logged once.
    heli->OnLadderController();
    EXPECT_EQ(heli->ladderCount, 5);
    EXPECT_TRUE(heli->ladderActivate);
    EXPECT_TRUE(colliderOn());
    EXPECT_EQ(logged("error").size(), 1u);
}

}  // namespace
}  // namespace lrc
