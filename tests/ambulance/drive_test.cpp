// The ambulance's drive and arrivals on a small street built in code: the
// hold-to-drive buttons are held through the pointer, the places along the
// street meet the ambulance's trigger through the physics system.
#include "../firefighter/mission_fixture.hpp"
#include "ambulance/Ambulance_Handler2.hpp"
#include "ambulance/TriggerObject.hpp"
#include "common/platform.hpp"
#include "shell/Rotator.hpp"

namespace lrc {
namespace {

// Builds a street, an ambulance and two hold buttons, then checks how holding, releasing and
// arriving change them. The ambulance stays put: driving shifts the street's world x, and the
// places are its children, so they slide into the trigger. The panel stays inactive while the
// references are wired, and begin() activates it, which starts the drive's clock. Tests that need
// arrivals call addTrigger() and place() before begin(). Elapsed times are then checked just
// before and just after a change is due.
struct AmbulanceDriveTest : MissionTest {
    Ambulance_Handler2* drive = nullptr;
    TriggerObject* trigger = nullptr;
    GameObject *panel = nullptr, *ambulance = nullptr, *street = nullptr, *forward = nullptr, *backward = nullptr;
    ParticleSystem* smoke = nullptr;

    AmbulanceDriveTest() {
        panel = &e.create("Road", canvas);
        panel->setActive(false);
        drive = &panel->add<Ambulance_Handler2>();
        drive->movementSpeed = 5;
        // A root, so its world x is exactly what the test sets.
        street = &e.create("backgound");
        drive->backgound = street;
        ambulance = &e.create("Ambulance", panel);
        // The creation order fixes the child indices the tests read: the bubble is child 1, and
        // the wheels made next are children 3 and 4.
        for (const char* c : {"Body", "Bubble", "Door"}) e.create(c, ambulance);
        for (const char* w : {"Wheel", "Wheel (1)"}) e.create(w, ambulance).add<Rotator>().setEnabled(false);
        drive->Ambulance = ambulance;
        GameObject& exhaust = e.create("smoke", ambulance);
        smoke = &exhaust.add<ParticleSystem>();
        // With no play on awake, smoke seen later was started by a button and not by activating
        // the panel.
        smoke->playOnAwake = false;
        smoke->looping = true;
        drive->smoke = smoke;
        backward = &holdButton("Accelerator_Right", {500, -400}, *drive, "onPressDown1", "onPressUp1");
        forward = &holdButton("Accelerator_Left", {800, -400}, *drive, "onPressDown", "onPressUp");
        for (GameObject* b : {forward, backward}) {
            b->setParent(panel);
            // Must stay the button's first child, because pressedLook() reads the pressed picture
            // as child 0.
            hidden("Pressed", b);
            b->setActive(false);
        }
        drive->Accelerator_Right = backward;
        drive->Accelerator_Left = forward;
    }
    /// The arrival trigger on the ambulance, with what it shows.
    void addTrigger() {
        auto& box = ambulance->add<BoxCollider>();
        box.size = {300, 200};
        box.isTrigger = true;
        ambulance->add<Rigidbody2D>();
        trigger = &ambulance->add<TriggerObject>();
        trigger->Accelerator_Left = forward;
        trigger->Accelerator_Right = backward;
        trigger->_DoorImg = &hidden("DoorOpen", ambulance);
        trigger->_Strature = &e.create("strature", panel);
        animator(*trigger->_Strature, {"strature", "stratureIn"});
        trigger->next = &hidden("next", panel);
        trigger->splash = &hidden("splash", panel);
    }
    /// A place along the street, `x` world units ahead of the ambulance when the street is at 0.
    GameObject& place(const std::string& tag, float x) {
        GameObject& p = e.create("place " + tag, street);
        p.setTag(tag);
        // The position is local to the street, so the place scrolls with it. A place at 5 with the
        // street at -3.4 is 1.6 from the ambulance's centre.
        p.localPosition = {ambulance->position().x + x, ambulance->position().y, 0};
        p.add<BoxCollider>().size = {0.5f, 2};
        return p;
    }
    // Sets the buttons before the panel becomes active, because the start-up looks at them: with
    // both hidden it runs the bubble sequence, with one shown it leaves things as they are.
    void begin(bool buttonsShown = false) {
        forward->setActive(buttonsShown);
        backward->setActive(buttonsShown);
        panel->setActive(true);
        step();
    }
    void setX(float x) { street->setPosition({x, 0, 0}); }
    float x() const { return street->position().x; }
    bool wheelsTurn() const {
        return ambulance->child(3)->need<Rotator>().enabled() && ambulance->child(4)->need<Rotator>().enabled();
    }
    // Pressed means two things at once: the button's own image is off and child 0 is on.
    static bool pressedLook(const GameObject& b) { return !b.need<Image>().enabled() && b.child(0)->activeSelf(); }
    void down(GameObject& b) { pointer().pointerDown(screenOf(b)); }
    // Releases at the pointer's present position, so it needs no button and also works after an
    // arrival has hidden the held one.
    void up() { pointer().pointerUp(pointer().position()); }
};

TEST_F(AmbulanceDriveTest, StartingWithoutButtonsHidesTheBubbleAtTwoAndAHalfSecondsAndBringsTheButtonsHalfASecondLater) {
    begin();
    EXPECT_TRUE(e.platform().fullScreen);
    // The checks fall at 2.4, 2.6 and 3.1 s, on either side of the bubble's 2.5 s and just after
    // the buttons' 3.0 s.
    run(2.4f);
    EXPECT_TRUE(ambulance->child(1)->activeSelf());
    run(0.2f);
    EXPECT_FALSE(ambulance->child(1)->activeSelf());
    EXPECT_FALSE(forward->activeSelf());
    run(0.5f);
    EXPECT_TRUE(forward->activeSelf());
    EXPECT_TRUE(backward->activeSelf());
}

TEST_F(AmbulanceDriveTest, StartingWithAButtonShownChangesNothing) {
    forward->setActive(true);
    panel->setActive(true);
    step();
    // Four seconds is past the 3.0 s at which the other start would have shown both buttons, so a
    // hidden backward button means that sequence never ran.
    run(4);
    EXPECT_TRUE(ambulance->child(1)->activeSelf());
    EXPECT_FALSE(backward->activeSelf());
}

TEST_F(AmbulanceDriveTest, HoldingAButtonPlaysThePaddleSpinsTheWheelsSmokesAndScrollsItsWay) {
    begin(true);
    const struct {
        GameObject* button;
        bool Ambulance_Handler2::*flag;
        float dx;
    } ways[] = {{forward, &Ambulance_Handler2::movingforward, -5}, {backward, &Ambulance_Handler2::movingbackward, 5}};
    for (auto& w : ways) {
        SCOPED_TRACE(w.button->name());
        setX(0);
        // Both records are emptied per round, so the second button's count also starts from zero.
        audio().calls.clear();
        eventLog().clear();
        down(*w.button);
        EXPECT_EQ(sounds("PlayPaddleSound"), 1);
        EXPECT_TRUE(drive->*w.flag);
        EXPECT_TRUE(wheelsTurn());
        EXPECT_TRUE(pressedLook(*w.button));
        EXPECT_TRUE(smoke->isEmitting());
        run(1);
        EXPECT_NEAR(x(), w.dx, 1e-3);
        EXPECT_FLOAT_EQ(street->position().y, 0) << "only x moves";
        up();
        EXPECT_FALSE(drive->*w.flag);
        EXPECT_FALSE(wheelsTurn());
        EXPECT_FALSE(pressedLook(*w.button));
        // pressedLook() is already false once the image is back, so the pressed picture needs its
        // own check.
        EXPECT_FALSE(w.button->child(0)->activeSelf());
        EXPECT_FALSE(smoke->isEmitting());
        EXPECT_EQ(sounds("PlayPaddleSound"), 1) << "the release plays nothing";
    }
}

TEST_F(AmbulanceDriveTest, ReleasingOneOfTwoHeldButtonsStopsWheelsAndSmokeWhileTheStreetGoesOnTheHeldWay) {
    begin(true);
    setX(0);
    // The handlers are called directly so that the two holds overlap.
    drive->onPressDown();
    drive->onPressDown1();
    EXPECT_EQ(sounds("PlayPaddleSound"), 2);
    run(1);
    EXPECT_NEAR(x(), 0, 1e-4) << "both held: the steps cancel";
    drive->onPressUp1();
    // Wheels and smoke are shared by the two buttons and stop on either release, while movement
    // follows each button's own flag.
    EXPECT_FALSE(wheelsTurn());
    EXPECT_FALSE(smoke->isEmitting());
    EXPECT_TRUE(pressedLook(*forward));
    run(1);
    EXPECT_NEAR(x(), -5, 1e-3);
}

// The bound of 31 is inclusive and is compared with the position before the step. From -30.95 one
// step gives -31.05, which is past the bound, so the next step is refused. From -31.0 a step is
// still taken, to -31.1; from -31.01 none is.
TEST_F(AmbulanceDriveTest, EachBoundIsTestedBeforeTheStep) {
    struct Case {
        float start;
        bool forwardHeld;
        float end;
    };
    // One step at speed 5 and 0.02 s is 0.1.
    const Case cases[] = {
        {-30.95f, true, -31.05f}, {-31.0f, true, -31.1f}, {-31.01f, true, -31.01f},
        {30.95f, false, 31.05f},  {31.0f, false, 31.1f},  {31.01f, false, 31.01f},
    };
    begin(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        setX(c.start);
        if (c.forwardHeld) drive->onPressDown();
        else drive->onPressDown1();
        // One second is long enough for many steps, so an end value one step away shows that the
        // bound stopped the rest.
        run(1);
        EXPECT_NEAR(x(), c.end, 1e-4);
        // Both are released whichever was held, so no flag carries over into the next case.
        drive->onPressUp();
        drive->onPressUp1();
    }
}

TEST_F(AmbulanceDriveTest, AtThePatientTheAmbulanceStopsAndTheStretcherComesOutHalfASecondLater) {
    addTrigger();
    place("floor", 5);
    setX(0);
    begin(true);
    down(*forward);
    // Covering 3.4 units at speed 5 takes about 0.68 s, so this run ends some 0.3 s after arrival,
    // before the door's half second is up. The next 0.6 s carries it past.
    run(1);
    EXPECT_NEAR(x(), -3.4f, 0.15f) << "stopped where the boxes first touch, at speed 5";
    EXPECT_FALSE(forward->activeSelf());
    EXPECT_FALSE(backward->activeSelf());
    EXPECT_FALSE(wheelsTurn());
    EXPECT_FALSE(smoke->isEmitting());
    const std::vector<std::string> arrival = {"PlayPaddleSound", "StopAmbulanceSirenSound", "PlayAmbulanceSkidSound"};
    // The whole sound log is compared, so the order counts and an extra sound would fail.
    EXPECT_EQ(logged("sound"), arrival);
    EXPECT_TRUE(drive->enabled()) << "arrival leaves the drive alone";
    EXPECT_FALSE(trigger->_DoorImg->activeSelf());
    run(0.6f);
    EXPECT_TRUE(trigger->_DoorImg->activeSelf());
    EXPECT_EQ(state(*trigger->_Strature), "strature");
    EXPECT_TRUE(trigger->next->activeSelf());
    EXPECT_FALSE(trigger->splash->activeSelf());
    EXPECT_TRUE(logged("load").empty());
    // Compared exactly below, since not even one step may be taken after the stop.
    const float stopped = x();
    run(2);
    EXPECT_EQ(x(), stopped) << "the finger still down on the hidden button drives no further";
    EXPECT_FALSE(drive->movingforward);
    EXPECT_FALSE(pressedLook(*forward)) << "it shows released when it comes back";
    up();
}

TEST_F(AmbulanceDriveTest, AtTheHospitalOrHomeTheCoverShowsAndTheNextSceneLoadsOneAndAHalfSecondsAfterArrival) {
    const struct {
        const char* tag;
        const char* scene;
    } places[] = {{"hospital", "Hospital"}, {"home", "AmbulanceWashing"}};
    addTrigger();
    e.sceneList = {"Hospital", "AmbulanceWashing"};
    for (auto& p : places) {
        SCOPED_TRACE(p.tag);
        eventLog().clear();
        hide(trigger->next);
        hide(trigger->splash);
        // At offset 0 the place overlaps the trigger from the start, so arrival comes within the
        // first steps without driving.
        GameObject& where = place(p.tag, 0);
        begin(true);
        step(2);
        EXPECT_FALSE(forward->activeSelf());
        EXPECT_TRUE(trigger->next->activeSelf());
        EXPECT_FALSE(trigger->_DoorImg->activeSelf()) << "the stretcher comes out only at the patient";
        // Measured from arrival, the checks fall near 0.4, 0.6, 1.4 and 1.6 s, around the cover at
        // 0.5 s and the load at 1.5 s.
        run(0.4f);
        EXPECT_FALSE(trigger->splash->activeSelf());
        run(0.2f);
        EXPECT_TRUE(trigger->splash->activeSelf());
        run(0.8f);
        EXPECT_TRUE(logged("load").empty());
        run(0.2f);
        EXPECT_EQ(logged("load"), std::vector<std::string>{p.scene});
        // This is neither of the two states given in addTrigger(), so the stretcher's animation
        // has not been played.
        EXPECT_EQ(state(*trigger->_Strature), "idle");
        // The place goes and the panel is switched off, so the next round has one place to meet
        // and begin() activates the panel afresh.
        e.destroy(&where);
        panel->setActive(false);
        step(2);
    }
}

TEST_F(AmbulanceDriveTest, AnUntaggedObjectEnteringTheTriggerDoesNothing) {
    addTrigger();
    // The same overlap counts as an arrival for a tagged place, so the tag alone makes the
    // difference here.
    place("Untagged", 0);
    begin(true);
    run(1);
    EXPECT_TRUE(forward->activeSelf());
    EXPECT_FALSE(trigger->next->activeSelf());
    EXPECT_TRUE(logged("sound").empty());
}

TEST_F(AmbulanceDriveTest, AfterThePatientTheDriveGoesOnToTheHospitalWhichRunsItsOwnBranch) {
    addTrigger();
    e.sceneList = {"Hospital"};
    place("floor", 2);
    place("hospital", 6);
    setX(0);
    begin(true);
    down(*forward);
    // The boxes meet about 1.6 units apart, so the patient at 2 stops the street near -0.4.
    run(1);
    EXPECT_FALSE(forward->activeSelf());
    up();
    run(1);
    show(forward);  // the patient's rule brings the forward button back
    down(*forward);
    // The hospital at 6 is met near -4.4, four units or 0.8 s further on. That leaves about 0.7 s
    // here, and the following 1.6 s takes it past the 1.5 s load delay.
    run(1.5f);
    EXPECT_FALSE(forward->activeSelf());
    run(1.6f);
    EXPECT_EQ(logged("load"), std::vector<std::string>{"Hospital"});
}

}  // namespace
}  // namespace lrc

namespace lrc {
namespace {

TEST_F(AmbulanceDriveTest, TheValidatorAsksForTheStretcherOnlyWhereThereIsAPatientsPlace) {
    addTrigger();
    // A fresh list per call keeps the problems of one check out of the next.
    auto problems = [&] {
        std::vector<std::string> p;
        trigger->validate(p);
        return p;
    };
    trigger->_Strature->setParent(nullptr);
    e.destroy(trigger->_Strature.get());
    step();
    EXPECT_TRUE(problems().empty()) << "a drive back home has no stretcher";
    // Adding this place is the sole change since the empty result, so it is what makes the
    // stretcher required.
    place("floor", 4);
    ASSERT_EQ(problems().size(), 1u);
    EXPECT_NE(problems()[0].find("\"strature\""), std::string::npos) << problems()[0];
    // The object's name differs on purpose: what satisfies the validator is the assigned reference
    // with a "strature" state, and "stratureIn" is not asked for.
    trigger->_Strature = &e.create("Stretcher", panel);
    animator(*trigger->_Strature, {"strature"});
    EXPECT_TRUE(problems().empty());
}

}  // namespace
}  // namespace lrc
